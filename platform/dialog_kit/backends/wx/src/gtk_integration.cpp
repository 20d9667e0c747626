#include "gtk_integration.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace dlgkit {
namespace wx {

namespace {

// Heights come out as text height + 2 x (padding + border): an entry or a
// button fits in 14 dialog units (a Windows edit's usual height) at every
// font size, and a combo box with its arrow stays as tall as an entry.
const char* const kCompactCss =
    "entry { min-height: 0; padding: 2px 3px; }\n"
    "button { min-height: 0; min-width: 0; padding: 2px 6px; }\n"
    "combobox entry { min-height: 0; padding: 1px 2px; }\n"
    "combobox button { min-height: 0; min-width: 0; padding: 1px 1px; }\n"
    "combobox arrow { min-width: 10px; min-height: 10px; }\n"
    "progressbar trough, progressbar progress { min-height: 6px; }\n"
    // A row is at least as tall as an expander; lists have none, so that
    // minimum stays below a line of text.
    "treeview.view { -GtkTreeView-vertical-separator: 0; -GtkTreeView-expander-size: 8; }\n"
    // The tab control's tabs (tab_strip.cpp counts on these paddings).
    "notebook > header { padding: 0; }\n"
    "notebook > header > tabs { margin: 0; }\n"
    "notebook > header > tabs > tab { min-height: 0; min-width: 0; padding: 2px 8px; margin: 0; border-width: 0; }\n";

GtkWidget* WidgetOf(wxWindow* window) {
    return window != nullptr ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
}

}  // namespace

void InstallCompactStyle() {
    static bool installed = false;
    GdkScreen* screen = gdk_screen_get_default();
    if (installed || screen == nullptr) {
        return;
    }
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

namespace {

void SetAtkName(GtkWidget* widget, const std::string& name) {
    if (AtkObject* accessible = gtk_widget_get_accessible(widget)) {
        atk_object_set_name(accessible, name.c_str());
    }
}

// The parts of a control that take the keyboard focus (the field of a combo
// box, the rows of a list, the four numbers of an address).
void CollectFocusable(GtkWidget* widget, std::vector<GtkWidget*>* parts) {
    if (!GTK_IS_CONTAINER(widget)) {
        return;
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c != nullptr; c = c->next) {
        GtkWidget* child = GTK_WIDGET(c->data);
        if (gtk_widget_get_can_focus(child) && !GTK_IS_BUTTON(child)) {
            parts->push_back(child);
        } else {
            CollectFocusable(child, parts);
        }
    }
    g_list_free(children);
}

}  // namespace

void SetAccessibleName(wxWindow* window, const std::string& name) {
    GtkWidget* widget = WidgetOf(window);
    if (widget == nullptr || name.empty()) {
        return;
    }
    window->SetName(wxString::FromUTF8(name.c_str()));
    SetAtkName(widget, name);
    // The focus lands on an inner widget: a screen reader reads that one's
    // name, so it carries the control's name too (numbered when there are
    // several).
    std::vector<GtkWidget*> parts;
    CollectFocusable(widget, &parts);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SetAtkName(parts[i], parts.size() == 1 ? name : name + " part " + std::to_string(i + 1));
    }
}

std::string AccessibleName(wxWindow* window) {
    GtkWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return std::string();
    }
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    const char* name = accessible != nullptr ? atk_object_get_name(accessible) : nullptr;
    return name != nullptr ? std::string(name) : std::string();
}

namespace {

GtkWidget* FindDescendant(GtkWidget* widget, GType type) {
    if (widget == nullptr) {
        return nullptr;
    }
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        return widget;
    }
    if (!GTK_IS_CONTAINER(widget)) {
        return nullptr;
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c != nullptr && found == nullptr; c = c->next) {
        found = FindDescendant(GTK_WIDGET(c->data), type);
    }
    g_list_free(children);
    return found;
}

}  // namespace

void CompactListRows(wxWindow* listBox, bool clipToWidth) {
    GtkWidget* tree = FindDescendant(WidgetOf(listBox), GTK_TYPE_TREE_VIEW);
    if (tree == nullptr) {
        return;
    }
    for (guint c = 0; c < gtk_tree_view_get_n_columns(GTK_TREE_VIEW(tree)); ++c) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(tree), static_cast<gint>(c));
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            gtk_cell_renderer_set_padding(GTK_CELL_RENDERER(cell->data), 2, 0);
        }
        g_list_free(cells);
        if (clipToWidth) {
            gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
            gtk_tree_view_column_set_expand(column, TRUE);
        }
    }
    // Rows of one fixed height and a column as wide as the list: GTK then
    // measures no row's text when rows come and go, only draws the rows it
    // shows (a log taking hundreds of lines a second stays cheap).
    if (clipToWidth) {
        gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(tree), TRUE);
    }
}

int ListRowHeight(wxWindow* listBox) {
    GtkWidget* tree = FindDescendant(WidgetOf(listBox), GTK_TYPE_TREE_VIEW);
    GtkTreeModel* model = tree != nullptr ? gtk_tree_view_get_model(GTK_TREE_VIEW(tree)) : nullptr;
    GtkTreeIter row;
    if (model == nullptr || gtk_tree_view_get_n_columns(GTK_TREE_VIEW(tree)) == 0 ||
        !gtk_tree_model_get_iter_first(model, &row)) {
        return listBox != nullptr ? listBox->GetCharHeight() : 0;
    }
    // As GTK sizes a row: each column's cells with the row's data, plus the
    // separator between rows, and no less than an expander.
    int height = 0;
    for (guint c = 0; c < gtk_tree_view_get_n_columns(GTK_TREE_VIEW(tree)); ++c) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(tree), static_cast<gint>(c));
        gtk_tree_view_column_cell_set_cell_data(column, model, &row, FALSE, FALSE);
        gint cellHeight = 0;
        gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &cellHeight);
        height = std::max(height, static_cast<int>(cellHeight));
    }
    gint separator = 0;
    gint expander = 0;
    gint horizontalSeparator = 0;
    gtk_widget_style_get(tree, "vertical-separator", &separator, "expander-size", &expander, "horizontal-separator",
                         &horizontalSeparator, nullptr);
    return std::max(height + separator, expander + horizontalSeparator / 2);
}

int ListFrameHeight(wxWindow* listBox) {
    GtkWidget* widget = WidgetOf(listBox);
    if (widget == nullptr) {
        return 0;
    }
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    GtkBorder border{};
    GtkBorder padding{};
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    // A scrolled window with a shadow draws a 1-pixel frame inside.
    const int shadow = GTK_IS_SCROLLED_WINDOW(widget) &&
                               gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(widget)) != GTK_SHADOW_NONE
                           ? 2
                           : 0;
    return border.top + border.bottom + padding.top + padding.bottom + shadow;
}

namespace {
void TakeButtonOutOfFocusChain(GtkWidget* widget, gpointer) {
    if (GTK_IS_TOGGLE_BUTTON(widget)) {
        gtk_widget_set_can_focus(widget, FALSE);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), TakeButtonOutOfFocusChain, nullptr);
    }
}
}  // namespace

void KeepComboFieldOnlyInFocusChain(wxWindow* combo) {
    if (GtkWidget* widget = WidgetOf(combo)) {
        gtk_container_forall(GTK_CONTAINER(widget), TakeButtonOutOfFocusChain, nullptr);
    }
}

void GrabFocus(wxWindow* window) {
    if (GtkWidget* widget = WidgetOf(window)) {
        gtk_widget_grab_focus(widget);
    }
}

int TextRoomOf(wxWindow* window) {
    GtkWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return -1;
    }
    if (GtkWidget* entry = FindDescendant(widget, GTK_TYPE_ENTRY)) {
        GdkRectangle area{};
        gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
        return area.width;
    }
    for (GType type : {GTK_TYPE_CELL_VIEW, GTK_TYPE_LABEL}) {
        if (GtkWidget* part = FindDescendant(widget, type)) {
            GtkAllocation allocation{};
            gtk_widget_get_allocation(part, &allocation);
            return allocation.width;
        }
    }
    return -1;
}

}  // namespace wx
}  // namespace dlgkit
