/*
 * Reads and writes form properties on plain Qt objects and keeps no state of its own: the values
 * live in Qt properties, palettes and fonts. Whether a colour or font is inherited is read from
 * Qt's record of what was set explicitly. Switching inheritance off therefore writes the current
 * value back as an explicit one, and switching it on removes the explicit one. Actions take a
 * separate path through the menu item functions for name and caption.
 */
#include "ComponentModel.h"

#include "ComponentKind.h"
#include "HintDisplay.h"
#include "MenuItem.h"

#include <QAction>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr char tagProperty[] = "Tag";
constexpr char hintProperty[] = "toolTip";
constexpr char showHintProperty[] = "ShowHint";
// Controls differ in the role they draw text with, so a font colour is written to all three.
constexpr std::array textRoles{QPalette::WindowText, QPalette::Text, QPalette::ButtonText};

// The palette role that carries the control's colour: the text field of edit-like controls,
// the window background of all others.
QPalette::ColorRole colorRole(const QWidget* control) {
    return control->backgroundRole() == QPalette::Base ? QPalette::Base : QPalette::Window;
}

// The control's own palette without the given roles, which it then takes from its parent.
void inheritRoles(QWidget* control, std::span<const QPalette::ColorRole> inherited) {
    const QPalette own = control->palette();
    // Starts with no brush set; only what is copied below counts as the control's own after
    // setPalette.
    QPalette kept;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto cg = static_cast<QPalette::ColorGroup>(group);
            const auto cr = static_cast<QPalette::ColorRole>(role);
            if (own.isBrushSet(cg, cr) &&
                std::find(inherited.begin(), inherited.end(), cr) == inherited.end())
                kept.setBrush(cg, cr, own.brush(cg, cr));
        }
    }
    control->setPalette(kept);
}

void setTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    // Disabled text keeps the grey of disabled controls.
    for (const QPalette::ColorRole role : textRoles) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    }
    control->setPalette(palette);
}

} // namespace

namespace ComponentModel {

int Tag(const QObject* component) {
    return component->property(tagProperty).toInt();
}

void SetTag(QObject* component, int tag) {
    component->setProperty(tagProperty, tag);
}

QString Name(const QObject* component) {
    const auto* item = qobject_cast<const QAction*>(component);
    return item ? MenuItemName(*item) : component->objectName();
}

QString Caption(const QObject* component) {
    if (const auto* item = qobject_cast<const QAction*>(component))
        return MenuItemCaption(*item);
    // Actions are handled above because their class entry names no caption property.
    const char* property = CaptionPropertyOf(component);
    return property ? component->property(property).toString() : QString();
}

void SetCaption(QObject* component, const QString& caption) {
    if (auto* item = qobject_cast<QAction*>(component))
        SetMenuItemCaption(*item, caption);
    else if (const char* property = CaptionPropertyOf(component))
        component->setProperty(property, caption);
}

QString Hint(const QObject* component) {
    return component->property(hintProperty).toString();
}

void SetHint(QObject* component, const QString& hint) {
    component->setProperty(hintProperty, hint);
}

bool ShowHint(const QWidget* control) {
    const QVariant on = control->property(showHintProperty);
    // An invalid variant means the switch was never set, which counts as on.
    return !on.isValid() || on.toBool();
}

void SetShowHint(QWidget* control, bool on) {
    control->setProperty(showHintProperty, on);
    KeepSwitchedOffHintsHidden();
}

TColor Color(const QWidget* control) {
    return TColorFromColor(control->palette().color(colorRole(control)));
}

void SetColor(QWidget* control, TColor color) {
    const QPalette::ColorRole role = colorRole(control);
    // The background role may come from an ancestor. Fixing it here makes the control paint with
    // the role that receives the colour.
    control->setBackgroundRole(role);
    QPalette palette = control->palette();
    palette.setColor(role, ColorFromTColor(color));
    control->setPalette(palette);
    // Without this a child widget may leave its background unpainted and the colour would not
    // show.
    control->setAutoFillBackground(true);
}

bool ParentColor(const QWidget* control) {
    // Asking for the Active group is enough, as SetColor sets the role in all groups.
    return !control->palette().isBrushSet(QPalette::Active, colorRole(control));
}

void SetParentColor(QWidget* control, bool on) {
    // Off reads the colour in effect, inherited or not, and sets it as a plain colour; a system
    // colour no longer follows the application's palette.
    if (on)
        inheritRoles(control, std::array{colorRole(control)});
    else
        SetColor(control, Color(control));
}

TColor FontColor(const QWidget* control) {
    return TColorFromColor(control->palette().color(QPalette::Active, control->foregroundRole()));
}

void SetFontColor(QWidget* control, TColor color) {
    // Comes first because it writes the current text colour as the control's own, which the next
    // line then replaces.
    SetParentFont(control, false);
    setTextColor(control, ColorFromTColor(color));
}

QFont Font(const QWidget* control) {
    return control->font();
}

void SetFont(QWidget* control, const QFont& font) {
    SetParentFont(control, false);
    QFont own = font;
    // Marks every font attribute as set; otherwise those left unset in the given font would still
    // come from the parent.
    own.setResolveMask(QFont::AllPropertiesResolved);
    control->setFont(own);
}

bool ParentFont(const QWidget* control) {
    return !control->testAttribute(Qt::WA_SetFont);
}

void SetParentFont(QWidget* control, bool on) {
    if (on) {
        // A default QFont has nothing set, so this clears WA_SetFont, the attribute ParentFont
        // tests.
        control->setFont(QFont());
        inheritRoles(control, textRoles);
        return;
    }
    // A control with its own font already keeps its font and text colour untouched.
    if (!ParentFont(control))
        return;
    const QColor textColor = control->palette().color(QPalette::Active, control->foregroundRole());
    QFont own = control->font();
    own.setResolveMask(QFont::AllPropertiesResolved);
    control->setFont(own);
    setTextColor(control, textColor);
}

} // namespace ComponentModel
