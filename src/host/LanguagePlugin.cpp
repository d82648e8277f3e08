/*
 * Reads numbered texts from a language library into PluginTexts, then copies them from there to
 * captions and messages. The library is loaded only while the table is filled, so the texts are
 * decoded into strings of their own before it is unloaded. Captions are set from whatever the
 * table holds afterwards, also when loading failed.
 */
#include "LanguagePlugin.h"

#include "ComponentModel.h"
#include "ModalLoop.h"
#include "ModuleTables.h"
#include "UserInteraction.h"
#include "sorvi/sorvi.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringDecoder>
#include <QWidget>

#include <span>

namespace {

using TextFunction = const char*(SORVI_CALL*)(int number);

// Entry i of PluginTexts is text 15000 + i, so entry 18 is text 15018.
constexpr int firstTextNumber = 15000;
// A text beginning with this means the plugin has none for the number.
constexpr QLatin1StringView noText("Napaka");

// A caption and the entry of PluginTexts it takes; no object name stands for the window title.
struct CaptionTarget {
    int entry;
    const char* objectName;
};

constexpr CaptionTarget templateWindowCaptions[] = {
    {1, "lblVzorec"}, {2, "lblDokument"}, {3, "lblSqlVprasanje"}, {4, nullptr}, {5, "btnZapri"}};

constexpr CaptionTarget lettersWindowCaptions[] = {
    {6, "btnPriprava"}, {7, "btnIzpis"},           {8, "btnNovDopis"},     {9, nullptr},
    {10, "lblVzorec"},  {11, "lblBesediloDopisa"}, {18, "lblIzberiVzorec"}};

// An 8-bit text from outside: UTF-8 when it is valid UTF-8, else Windows-1250.
QString decodeText(const char* text) {
    if (!text)
        return {};
    const QByteArrayView bytes(text);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion runs when the result becomes a QString, so this must precede hasError. For
    // example, byte E8 followed by a plain letter is invalid UTF-8 and is read as Windows-1250,
    // giving č.
    QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return decoded;
    QStringDecoder windows1250("windows-1250");
    return windows1250(bytes);
}

// A component the window does not have is skipped, but an empty text is still set and blanks the
// caption.
void applyCaptions(QWidget& window, std::span<const CaptionTarget> targets) {
    for (const CaptionTarget& target : targets) {
        const QString& text = PluginTexts[target.entry];
        if (!target.objectName)
            window.setWindowTitle(text);
        else if (auto* component =
                     window.findChild<QObject*>(QString::fromLatin1(target.objectName)))
            ComponentModel::SetCaption(component, text);
    }
}

} // namespace

QString ChoosePlugin() {
    for (const QString& name : {QStringLiteral("SORVI_SLO.DLL"), QStringLiteral("SORVI_CRO.DLL")})
        if (QFileInfo(name).isFile())
            return name;
    return {};
}

void LoadPluginTexts(const QString& file) {
    // The absolute path ties the load to the current directory; a bare name would be looked up on
    // the system's library search path.
    QLibrary library(QFileInfo(file).absoluteFilePath());
    if (!library.load())
        return;
    // The calling convention in TextFunction must match the library's, or the calls below would
    // corrupt the stack.
    const auto textOf = reinterpret_cast<TextFunction>(library.resolve("PolniTekstIzDLL"));
    if (!textOf) {
        ShowMessage(QStringLiteral("Error: ") + file);
        RequestTerminate();
        library.unload();
        return;
    }
    // Asks for each entry of the table, entry 0 included, so no text of an earlier plugin survives
    // a successful load.
    for (int i = 0; i < int(PluginTexts.size()); ++i) {
        QString text = decodeText(textOf(firstTextNumber + i));
        PluginTexts[i] = text.startsWith(noText) ? QString() : std::move(text);
    }
    library.unload();
}

void ApplyTemplateAdminTexts(const QString& file, QWidget& templateWindow) {
    LoadPluginTexts(file);
    applyCaptions(templateWindow, templateWindowCaptions);
    // The index is the same in both tables. Entry 16 is shown for a template that cannot be
    // opened, entry 17 for a missing template file.
    for (int entry = 15; entry <= 17; ++entry)
        MessageTexts[entry] = PluginTexts[entry];
}

void ApplyLetterFormTexts(const QString& file, QWidget& lettersWindow) {
    LoadPluginTexts(file);
    applyCaptions(lettersWindow, lettersWindowCaptions);
}
