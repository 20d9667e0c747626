/*
 * Builds a panel of four digit-only text fields with a dot label between neighbours, and converts
 * between their texts and one 32-bit number. The fields are wx children, deleted by the panel, so
 * the array holds plain pointers that are never freed here. The constructor and the resize handler
 * both place the children through Arrange.
 */
#include "ip_address_field.h"

#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace dlgkit {
namespace wx {

IpAddressField::IpAddressField(wxWindow* parent, const wxRect& rect)
    : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_THEME | wxTAB_TRAVERSAL) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    wxTextValidator digits(wxFILTER_DIGITS);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxBORDER_NONE | wxTE_CENTRE, digits);
        fields_[i]->SetMaxLength(3);
        if (i + 1 < fields_.size()) {
            new wxStaticText(this, wxID_ANY, ".", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        }
    }
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Arrange();
        event.Skip();
    });
    Arrange();
}

// Fields share the width equally, each dot between two fields gets the width
// of a dot and a little air.
void IpAddressField::Arrange() {
    const wxSize client = GetClientSize();
    const int dotWidth = GetTextExtent(".").x + 4;
    // With a client width of 200 and a dot width of 7 each field gets (200 - 21) / 4 = 44 pixels,
    // and the 3 left over stay empty at the right edge. A tiny panel still gives each field 1
    // pixel.
    const int fieldWidth = std::max(1, (client.x - 3 * dotWidth) / 4);
    int x = 0;
    const wxWindowList& children = GetChildren();
    // Children come in the order they were created, field, dot, field and so on, so the
    // constructor's order is the order on screen.
    for (wxWindow* child : children) {
        const bool isField = std::find(fields_.begin(), fields_.end(), child) != fields_.end();
        const int width = isField ? fieldWidth : dotWidth;
        child->SetSize(x, 0, width, client.y);
        x += width;
    }
}

void IpAddressField::SetAddress(std::uint32_t address) {
    for (int i = 0; i < 4; ++i) {
        // The top byte comes first: 0xC0A80001 gives 192, 168, 0 and 1.
        const unsigned value = (address >> (24 - 8 * i)) & 0xFFu;
        // ChangeValue, unlike SetValue, sends no text event, so a change by the program is not
        // taken for typing.
        fields_[static_cast<std::size_t>(i)]->ChangeValue(wxString::Format("%u", value));
    }
}

int IpAddressField::Address(std::uint32_t* address) const {
    int filled = 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const wxString text = fields_[static_cast<std::size_t>(i)]->GetValue();
        unsigned long number = 0;
        if (!text.empty() && text.ToULong(&number)) {
            ++filled;
            // A field never holds more than a byte, as the Win32 control
            // corrects 300 to 255.
            value |= static_cast<std::uint32_t>(std::min<unsigned long>(number, 255)) << (24 - 8 * i);
        }
    }
    // A caller that only wants the count passes null.
    if (address != nullptr) {
        *address = value;
    }
    return filled;
}

void IpAddressField::Clear() {
    for (wxTextCtrl* field : fields_) {
        field->ChangeValue(wxString());
    }
}

bool IpAddressField::IsBlank() const {
    return std::all_of(fields_.begin(), fields_.end(), [](wxTextCtrl* f) { return f->GetValue().empty(); });
}

}  // namespace wx
}  // namespace dlgkit
