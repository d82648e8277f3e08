#include "TranslationFileCommands.h"

#include "TranslationExchangeCommand.h"
#include "TranslationTransferCommands.h"

using namespace Qt::StringLiterals;

namespace {

// Whether export or import arguments name a translators' file: --format or --language, which
// only translators' files take, or a .po or .ts file.
bool namesTranslatorsFile(const QStringList& arguments) {
    for (const QString& argument : arguments.sliced(1)) {
        for (const QString& option : {u"--format"_s, u"--language"_s})
            if (argument == option || argument.startsWith(option + u'='))
                return true;
        if (argument.endsWith(u".po"_s, Qt::CaseInsensitive) ||
            argument.endsWith(u".ts"_s, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// export and import: the SQL script of the transfers, or a translators' file.
int runExport(const QStringList& arguments) {
    return namesTranslatorsFile(arguments) ? RunTranslatorsFileExport(arguments)
                                           : RunTranslationsExport(arguments);
}

int runImport(const QStringList& arguments) {
    return namesTranslatorsFile(arguments) ? RunTranslatorsFileImport(arguments)
                                           : RunTranslationsImport(arguments);
}

} // namespace

int RunTranslationFileCommand(const QStringList& arguments) {
    const QString subcommand = arguments.value(1);
    QStringList rest = arguments;
    rest.removeAt(1);
    rest[0] = u"sorvi translations "_s + subcommand;
    return subcommand == u"export"_s ? runExport(rest) : runImport(rest);
}
