// The IP address control: four number fields separated by dots that read and
// write as one 32-bit address. A field left empty is blank: it reads 0 and is
// not counted as filled.
#pragma once

#include <wx/panel.h>

#include <array>
#include <cstdint>

class wxTextCtrl;

namespace dlgkit {
namespace wx {

class IpAddressField : public wxPanel {
public:
    IpAddressField(wxWindow* parent, const wxRect& rect);

    void SetAddress(std::uint32_t address);     // first field in the top byte
    int Address(std::uint32_t* address) const;  // number of non-blank fields
    void Clear();
    bool IsBlank() const;
    wxTextCtrl* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

private:
    void Arrange();
    std::array<wxTextCtrl*, 4> fields_{};
};

}  // namespace wx
}  // namespace dlgkit
