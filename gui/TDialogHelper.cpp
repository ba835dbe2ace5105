/*
 * Builds dialogs from the GuiDocument layout. LoadWindow finds the dialog's window element, then
 * frames, registers, sizes and places the dialog. Each Load* function finds one control element by
 * id, creates the widget from its attributes and Attaches it. Only the root's direct children are
 * scanned, in order, and every number passes through LayoutInt before it becomes an int.
 */
#include "gui/TDialogHelper.h"

#include <algorithm>

#include "content/ResourceCatalogue.h"
#include "content/TResManager.h"
#include "content/TextTable.h"
#include "content/Xml.h"
#include "core/MathHelpers.h"
#include "core/TGraphicsState.h"
#include "core/TextHelpers.h"
#include "gui/GuiDocument.h"
#include "gui/TImageWidget.h"
#include "gui/TLabel.h"
#include "gui/TWidgetmanager.h"
#include "media/System.h"

namespace {

// Element names: these four are matched exactly, the form controls in any case.
enum class Match { Exact, AnyCase };

// Exact compares the tag as written; AnyCase lowers the tag first, so `name` must be given in
// lower case.
bool Is(const sdXMLnode* node, const char* name, Match match) {
    return match == Match::Exact ? node->Tag == name : LowerAscii(node->Tag) == name;
}

template <class Visit>
void ForEachElement(Visit visit) {
    // With no document loaded, every lookup finds nothing.
    if (!GuiDocument) return;
    for (sdXMLnode* node = GuiDocument->firstchild; node; node = node->NextNode) visit(node);
}

// The first control element `name` called `id` that belongs to the window.
sdXMLnode* FindControl(const char* name, Match match, const TWindow& window, const std::string& id) {
    sdXMLnode* found = nullptr;
    ForEachElement([&](sdXMLnode* node) {
        // Once a match is found, later elements are skipped, so the first element in document
        // order wins. A window with an empty id accepts any window_id.
        if (found || !Is(node, name, match) || XmlAttrString(node, "id", "") != id) return;
        if (!window.id.empty() && XmlAttrString(node, "window_id", "") != window.id) return;
        found = node;
    });
    return found;
}

ImagePtr ImageAttr(sdXMLnode* node, const char* name) {
    const std::string id = XmlAttrString(node, name, "");
    // An empty attribute or a missing resource manager gives null without a lookup.
    return id.empty() || !ResManager ? nullptr : ResManager->GetImage(id);
}

FontPtr FontAttr(sdXMLnode* node, const char* name) {
    const std::string id = XmlAttrString(node, name, "");
    return id.empty() || !ResManager ? nullptr : ResManager->GetImageFont(id);
}

// An index outside TextTable gives an empty string rather than failing.
std::string Text(int n) { return n >= 0 && n < static_cast<int>(TextTable.size()) ? TextTable[size_t(n)] : ""; }

// Layout numbers are screen pixels. A damaged file's are held to a range in
// which a dialog's place plus a control's offset still fits an int.
constexpr float kLayoutLimit = 1 << 20;
// A value of 3e9, for example, is held to 1048576 before WholeInt turns it into an int.
int LayoutInt(float value) { return WholeInt(std::clamp(value, -kLayoutLimit, kLayoutLimit)); }

struct Point {
    float x, y;
};

Point PointAttr(sdXMLnode* node, const char* name, Point def) {
    const VectorPtr v = XmlAttrVector(node, name, nullptr);
    // When the attribute yields no vector, `def` is returned.
    return v ? Point{v->x, v->y} : def;
}

// `pos` of a control, moved left by half its width when it gives the centre.
Point Placed(sdXMLnode* node, float width) {
    Point pos = PointAttr(node, "pos", {0, 0});
    // With pos.x 400 and a width of 120, x becomes 340, so the control's middle falls on 400.
    if (XmlAttrInt(node, "x_centered", 0) != 0) pos.x -= width / 2.0f;
    return pos;
}

// Makes `child` a child of the window at the offset `pos`.
void Attach(TDialog& window, const WidgetPtr& child, Point pos, int add) {
    child->x = LayoutInt(pos.x);
    child->y = LayoutInt(pos.y);
    // The child joins the window's list even when `add` is zero, so it still moves and goes with
    // the window.
    if (add != 0 && WidgetManager) WidgetManager->AddWidget(child);
    window.Widgets.push_back(child);
}

void LoadLabelElement(TDialog& window, sdXMLnode* node) {
    auto label = std::make_shared<TLabel>();
    label->text = Text(XmlAttrInt(node, "text", 0));
    label->XMLText = label->text;
    label->Font = FontAttr(node, "font");
    label->id = XmlAttrString(node, "id", "");
    const Point pos = Placed(node, static_cast<float>(TextWidthWithFont(label->text, label->Font)));
    // Labels and images also get absolute screen coordinates now: the window's current position
    // plus the unclamped offset.
    label->_x = window._x + pos.x;
    label->_y = window._y + pos.y;
    label->LabelColor = XmlAttrColor(node, "color", nullptr);
    Attach(window, label, pos, 1);
}

void LoadImageElement(TDialog& window, sdXMLnode* node) {
    auto widget = std::make_shared<TImageWidget>();
    widget->Image = ImageAttr(node, "image");
    // A missing picture creates no widget at all, so the window gets no child for this element.
    if (!widget->Image) {
        PrintLine("IMAGE TO WIDGET NOT FOUND: " + XmlAttrString(node, "image", ""));
        return;
    }
    widget->id = XmlAttrString(node, "id", "");
    const Point pos = Placed(node, static_cast<float>(widget->Image->width));
    widget->_x = window._x + pos.x;
    widget->_y = window._y + pos.y;
    widget->_width = widget->Image->width;
    widget->_height = widget->Image->height;
    widget->Color = XmlAttrColor(node, "color", nullptr);
    Attach(window, widget, pos, 1);
}

}  // namespace

void GiveGameFrame(TDialog& dialog) {
    dialog.SetImage(IMAGE_DIALOG);
    dialog.Tile_Up = IMAGE_DIALOG_UP;
    dialog.Tile_Down = IMAGE_DIALOG_DOWN;
    dialog.Tile_Left = IMAGE_DIALOG_LEFT;
    dialog.Tile_Right = IMAGE_DIALOG_RIGHT;
}

void LoadWindow(const DialogPtr& dialog) {
    if (!dialog) return;
    sdXMLnode* window = nullptr;
    ForEachElement([&](sdXMLnode* node) {
        if (!window && Is(node, "window", Match::Exact) && XmlAttrString(node, "id", "") == dialog->id) window = node;
    });
    const VectorPtr size = window ? XmlAttrVector(window, "size", nullptr) : nullptr;
    const Point pos = window ? PointAttr(window, "pos", {-1, -1}) : Point{-1, -1};

    // Without a window element the size is left unchanged and the dialog is centred.
    GiveGameFrame(*dialog);
    if (WidgetManager) WidgetManager->AddWidget(dialog);
    if (size) {
        dialog->_width = LayoutInt(size->x);
        dialog->_height = LayoutInt(size->y);
    }
    // Only the exact pair (-1, -1) centres the dialog; a pos of (-1, 5) is used as given.
    if (pos.x == -1 && pos.y == -1)
        dialog->CenterToScreen();
    else
        dialog->SetPosition(LayoutInt(pos.x), LayoutInt(pos.y));
}

void FillLabel(const TDialog& window, const std::string& labelId, const std::string& text) {
    for (const WidgetPtr& child : window.Widgets)
        if (auto* label = dynamic_cast<TLabel*>(child.get()); label && label->id == labelId) {
            // Only the first label with that id is changed, and only when its text differs.
            if (label->text != text) label->SetTextCentred(text);
            return;
        }
}

bool LoadArea(const TDialog& window, const std::string& id, int& x, int& y, int& width, int& height) {
    sdXMLnode* node = FindControl("area", Match::Exact, window, id);
    if (!node) return false;
    const Point pos = PointAttr(node, "pos", {0, 0});
    const Point size = PointAttr(node, "size", {0, 0});
    x = LayoutInt(pos.x);
    y = LayoutInt(pos.y);
    // A negative size from the layout is held to zero; the position may still be negative.
    width = std::max(0, LayoutInt(size.x));
    height = std::max(0, LayoutInt(size.y));
    return true;
}

ButtonPtr LoadButton(TDialog& window, const std::string& id, int buttonId, int add) {
    sdXMLnode* node = FindControl("button", Match::Exact, window, id);
    if (!node) return nullptr;
    const ImagePtr image = ImageAttr(node, "image");
    // Without an image the button is 0 by 0, and x_centered has nothing to subtract.
    const Point pos = Placed(node, image ? static_cast<float>(image->width) : 0.0f);
    const int text = XmlAttrInt(node, "text", 0);
    // A text index of 0 or below gives no caption. weak_from_this yields a listener only while the
    // window is owned by a shared_ptr; otherwise the lock gives null.
    ButtonPtr button = CreateButton(LayoutInt(pos.x), LayoutInt(pos.y), image,
                                    text > 0 ? Text(text) : "", buttonId, window.weak_from_this().lock(), 1, 2);
    button->Font = FONT_MENU;
    button->OverImage = ImageAttr(node, "image_over");
    button->DownImage = ImageAttr(node, "image_press");
    button->EffectOver = EFFECT_BUTTON;
    Attach(window, button, pos, add);
    return button;
}

ScrollBarPtr LoadScrollBar(TDialog& window, const std::string& id, int scrollId, int add) {
    // The element name is matched in any case, so "ScrollBarH" is found too.
    sdXMLnode* node = FindControl("scrollbarh", Match::AnyCase, window, id);
    if (!node) return nullptr;
    ScrollBarPtr bar = CreateScrollBar(ImageAttr(node, "image_empty"), ImageAttr(node, "image_full"),
                                       ImageAttr(node, "image_marker"), XmlAttrInt(node, "height", 0), scrollId,
                                       window.weak_from_this().lock());
    // Unlike buttons, scroll bars and check boxes take `pos` as given and ignore x_centered.
    Attach(window, bar, PointAttr(node, "pos", {0, 0}), add);
    return bar;
}

CheckboxPtr LoadCheckBox(TDialog& window, const std::string& id, int checkId, int state, int add) {
    sdXMLnode* node = FindControl("checkbox", Match::AnyCase, window, id);
    if (!node) return nullptr;
    // The box is created at (0, 0); Attach then sets its real offset.
    CheckboxPtr box = CreateCheckBox(ImageAttr(node, "image_checked"), ImageAttr(node, "image_unchecked"), state, 0,
                                     0, checkId, window.weak_from_this().lock());
    Attach(window, box, PointAttr(node, "pos", {0, 0}), add);
    return box;
}

void LoadStatics(TDialog& window, const std::string& windowId) {
    // Statics must carry this window_id exactly; there is no match-any for a window without a
    // name.
    const std::string wid = windowId.empty() ? window.id : windowId;
    ForEachElement([&](sdXMLnode* node) {
        const bool label = Is(node, "label", Match::Exact), image = Is(node, "image", Match::Exact);
        if ((!label && !image) || XmlAttrString(node, "window_id", "") != wid) return;
        if (label)
            LoadLabelElement(window, node);
        else
            LoadImageElement(window, node);
    });
}
