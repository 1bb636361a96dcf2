/*
 * Holds the constant row per kind code and builds, at compile time, a 256-entry index from code to
 * row. A static_assert checks that every code lies in kFirstKind to kLastKind and that codes and
 * names are unique, so no row can shadow another in the index. Lookup by code is a direct array
 * read, and lookup by name is a linear scan.
 */
#include <array>

#include "objects/kinds.hpp"
#include "objects/member_tables.hpp"

namespace tailrun {

namespace {

using enum Storage;
using enum Arrays;
using enum SetUp;

// In the table every kLater row has a null member table, while kBuilt rows work on every platform.
constexpr Availability kLater = Availability::Later;
constexpr Availability kBuilt = Availability::Built;
// The registry, the clipboard, forms, the application and OLE are services of Windows.
#if defined(_WIN32)
constexpr Availability kWindows = Availability::Built;
#else
// Off Windows these kinds report NeedsWindows, which make_object still answers with a plain Object
// so their declarations run.
constexpr Availability kWindows = Availability::NeedsWindows;
#endif

// Codes 55, 65, 67, 77, 81 and 82 have no objects and no row.
constexpr KindInfo kKinds[] = {
    {30, "Form", Registry, Redim, Index, kWindows, &kFormMembers},  // and one FormEventRecord per form
    {31, "Label", Registry, Redim, Index, kLater, nullptr},
    {32, "Button", Registry, Redim, Index, kLater, nullptr},
    {33, "Panel", Registry, Redim, Index, kLater, nullptr},
    {34, "Font", Registry, Redim, Nothing, kBuilt, &kFontMembers},
    {35, "Edit", Registry, Redim, Index, kLater, nullptr},
    {36, "MainMenu", MenuTable, None, Nothing, kLater, nullptr},  // made by its member 0
    {37, "MenuItem", Registry, Redim, Index, kLater, nullptr},
    {38, "PopupMenu", Registry, Redim, Index, kLater, nullptr},
    {39, "ListBox", Registry, Redim, Index, kLater, nullptr},
    {40, "CheckBox", Registry, Redim, Index, kLater, nullptr},
    {41, "RadioButton", Registry, Redim, Index, kLater, nullptr},
    {42, "ComboBox", Registry, Redim, Index, kLater, nullptr},
    {43, "Image", Registry, Redim, Index, kWindows, &kImageMembers},
    {44, "OpenDialog", Registry, Redim, Nothing, kLater, nullptr},
    {45, "SaveDialog", Registry, Redim, Nothing, kLater, nullptr},
    {46, "FileStream", FileStreams, None, Nothing, kBuilt, &kFileStreamMembers},  // made by open
    {47, "MemoryStream", Registry, Redim, Nothing, kBuilt, &kMemoryStreamMembers},
    {48, "RichEdit", Registry, Redim, Index, kLater, nullptr},
    {49, "Timer", Registry, Redim, Index, kLater, nullptr},
    {50, "Canvas", Registry, Redim, Index, kWindows, &kPaintBoxMembers},
    {51, "CoolButton", Registry, Redim, Index, kLater, nullptr},
    {52, "Socket", Records, None, Socket, kBuilt, &kSocketMembers},
    {53, "TabControl", Registry, Redim, TagZero, kLater, nullptr},
    {54, "ScrollBar", Registry, Redim, Index, kLater, nullptr},
    {56, "FileListBox", Registry, Redim, Index, kLater, nullptr},
    {57, "ImageList", Registry, Redim, Nothing, kWindows, &kImageListMembers},
    {58, "ListView", Registry, Redim, Index, kLater, nullptr},
    {59, "TrackBar", Registry, Redim, Index, kLater, nullptr},
    {60, "StatusBar", Registry, Redim, TagZero, kLater, nullptr},
    {61, "StringGrid", Registry, Redim, Index, kLater, nullptr},
    {62, "Outline", Registry, Declare, Index, kLater, nullptr},
    {63, "Gauge", Registry, Redim, Nothing, kLater, nullptr},
    {64, "OvalButton", Registry, Declare, Index, kLater, nullptr},
    {66, "Bitmap", Registry, Redim, Nothing, kWindows, &kBitmapMembers},
    {68, "Rect", Records, None, Nothing, kBuilt, &kRectMembers},
    {69, "GroupBox", Registry, Redim, Index, kLater, nullptr},
    {70, "ScrollBox", Registry, Redim, Index, kLater, nullptr},
    {71, "NotifyIconData", Records, None, NotifyIcon, kBuilt, &kNotifyIconDataMembers},
    {72, "Registry", Registry, None, Nothing, kWindows, &kRegistryMembers},
    {73, "Printer", Global, None, Nothing, kWindows, &kPrinterMembers},
    {74, "StringList", Registry, Redim, Nothing, kBuilt, &kStringListMembers},
    {75, "FontDialog", Registry, Redim, Index, kLater, nullptr},
    {76, "GlassFrame", Registry, Redim, ByParent, kLater, nullptr},
    {78, "Clipboard", Global, None, Nothing, kWindows, &kClipboardMembers},
    {79, "Splitter", Registry, Redim, Index, kLater, nullptr},
    {80, "Header", Registry, Declare, Index, kLater, nullptr},
    {83, "TreeView", Registry, Redim, Index, kLater, nullptr},
    {84, "OleObject", Registry, Redim, Nothing, kWindows, &kOleObjectMembers, "OLE"},
    {85, "Application", Global, None, Nothing, kWindows, &kApplicationMembers},
    {86, "OleContainer", Registry, Redim, Index, kWindows, &kOleContainerMembers, "OLE"},
};

// `table{}` value-initialises all 256 pointers to null, so any code without a row, such as 55 or
// 200, stays null. A uint8_t code always fits the array.
constexpr std::array<const KindInfo*, 256> index_kinds() {
  std::array<const KindInfo*, 256> table{};
  // A later row with the same code would silently replace the earlier one here; kinds_unique rules
  // that out before this runs.
  for (const auto& row : kKinds) table[row.code] = &row;
  return table;
}

constexpr bool kinds_unique() {
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    // The range rule matters beyond this file: object_element_index indexes registries[kind], an
    // array of kLastKind + 1 entries, once find_kind returns a row.
    if (kKinds[i].code < kFirstKind || kKinds[i].code > kLastKind) return false;
    for (size_t j = i + 1; j < std::size(kKinds); ++j)
      if (kKinds[i].code == kKinds[j].code || kKinds[i].name == kKinds[j].name) return false;
  }
  // The pairwise comparison is quadratic, but it runs only at compile time.
  return true;
}
// A duplicate or out-of-range row fails the build rather than a run.
static_assert(kinds_unique());

// Being constexpr, the index exists before any code runs, so find_kind needs no initialisation
// order.
constexpr auto kKindIndex = index_kinds();

}  // namespace

// Every uint8_t is a valid index, so codes 0 to 29, 87 to 255 and the gaps return null without a
// bounds check.
const KindInfo* find_kind(uint8_t code) { return kKindIndex[code]; }

// The comparison is exact: "form" does not find "Form", and a row's family name such as "OLE" is
// not searched.
const KindInfo* find_kind(std::string_view name) {
  for (const auto& row : kKinds)
    if (row.name == name) return &row;
  // Null tells the caller the name is not a kind.
  return nullptr;
}

}  // namespace tailrun
