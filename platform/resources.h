#pragma once
// Menus, dialog templates and toolbars, kept as text files of our own format
// in resources/ and embedded into the program at build time. Both backends
// build their windows and controls from these records.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx::res {

enum class ControlKind {
  Static,    // label; may be relabelled at run time
  Edit,      // single-line edit
  Button,    // push button
  Check,     // check box
  Radio,     // radio button; belongs to the radio group named by `group`
  Group,     // group box (frame with a caption)
  List,      // list box
  Combo,     // combo box (editable or drop-down list)
  Trackbar,  // slider
  UpDown,    // spin arrows writing to a buddy edit
  Picture,   // a drawing area the dialog paints on
};

struct ControlTemplate {
  ControlKind kind = ControlKind::Static;
  int id = -1;  // -1 for controls that are never addressed
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // dialog units; 0 size lets the backend lay it out
  int group = 0;                   // radio group number (radios only)
  bool isDefault = false;          // default push button
  bool readOnly = false;           // edit: read-only
  bool multiSelect = false;        // list: several selections
  bool noSelect = false;           // list: no selection at all
  bool tabStops = false;           // list: expands tabs
  bool varFont = false;            // list: variable-pitch font for reports
  bool editable = false;           // combo: typed text allowed (else drop-down list)
  bool vertical = false;           // trackbar orientation
  int buddy = -1;                  // up-down: the edit it writes to
};

struct DialogTemplate {
  std::string name;   // NORMALSEC, GETDBL, ...
  std::string title;
  int w = 0, h = 0;   // dialog units; 0 lets the backend lay it out
  std::vector<ControlTemplate> controls;

  const ControlTemplate* Find(int id) const;
};

struct MenuItem {
  enum class Kind { Item, Separator, Popup } kind = Kind::Item;
  int id = 0;
  std::string text;  // '&' marks the mnemonic; "\t" separates an accelerator text
  std::vector<MenuItem> children;  // popups only
};

struct MenuTemplate {
  std::string name;  // IDR_LOFT, ...
  std::vector<MenuItem> items;
};

// A toolbar: a strip of images (16 x 15 pixels each, rows of palette letters;
// a letter stands for an index of the 16-colour table, 0 being transparent,
// or for a colour of its own) and its slots; slot id 0 is a separator, the other slots take the images in
// order.
struct ToolbarTemplate {
  std::string name;      // "200", ...
  int imageW = 16, imageH = 15;
  std::vector<int> slots;
  std::vector<std::string> pixels;  // rows of the whole strip; one char per pixel
  std::map<char, int> palette;  // pixel letter -> index in the 16-colour table
  std::map<char, unsigned> colors;  // pixel letter -> 0xRRGGBB, given as "k=#RRGGBB"
};

struct Resources {
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuTemplate> menus;
  std::vector<ToolbarTemplate> toolbars;

  const DialogTemplate* FindDialog(std::string_view name) const;
  const MenuTemplate* FindMenu(std::string_view name) const;
  const ToolbarTemplate* FindToolbar(std::string_view name) const;
};

// Parses resource text into `out`. On error returns false and sets `error` to
// "<source>:<line>: <what>". Duplicate template names and duplicate control
// ids within a dialog are errors.
bool ParseResources(std::string_view text, std::string_view source, Resources& out,
                    std::string& error);

// The resources embedded in the program, parsed once. A parse error of the
// embedded text is fatal (the unit tests catch it first).
const Resources& Embedded();

// The embedded resource files: (file name, text) pairs, generated at build time.
struct EmbeddedFile {
  const char* name;
  const char* text;
};
const std::vector<EmbeddedFile>& EmbeddedFiles();
// Adds a file to those Embedded() parses; only before its first use. Test
// programs register their own templates and menus this way.
void RegisterEmbeddedFile(const EmbeddedFile& file);

}  // namespace vx::res
