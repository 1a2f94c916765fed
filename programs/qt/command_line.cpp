#include "programs/qt/command_line.h"

#include "programs/shared/command_texts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>
#include <string_view>

namespace tornavik::qt {
namespace {

// The options QGuiApplication and QApplication take themselves; QApplication removes them
// from the arguments once it exists. Hidden from our usage, which names two of them.
constexpr std::array kQtOptionsWithValue{
    "platform",    "platformpluginpath", "platformtheme",
    "plugin",      "qmljsdebugger",      "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",
    "display",     "geometry",           "style",
    "stylesheet",
};
constexpr std::array kQtFlags{"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString quoted(const QString& text) {
    return QStringLiteral("\u201E") + text + QStringLiteral("\u201C");
}

// The argument that named the option `name`, as the learner typed it, without a value.
QString asWritten(const QStringList& args, const QString& name) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString arg = args.at(i).section(QLatin1Char('='), 0, 0);
        qsizetype dashes = 0;
        while (dashes < arg.size() && arg.at(dashes) == QLatin1Char('-'))
            ++dashes;
        if (dashes > 0 && arg.mid(dashes) == name) return arg;
    }
    return QStringLiteral("--") + name;
}

}  // namespace

CommandLine readCommandLine(const QStringList& args) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-platform"), so every option is read whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine result;
    if (!parser.parse(args)) {
        result.action = CommandLine::Action::Error;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            result.error = programs::unknownOption(asWritten(args, unknown.first()).toStdString());
            return result;
        }
        QString text;
        if (args.size() >= 2 && parser.errorText().startsWith(QStringLiteral("Missing value"))) {
            // Only the last argument can lack its value.
            text =
                QStringLiteral("Nach ") + quoted(args.last()) + QStringLiteral(" fehlt ein Wert");
        } else {
            text = QStringLiteral("Diese Befehlszeile ist nicht zu lesen");
        }
        result.error = (QStringLiteral("tornavik: ") + text + QStringLiteral(".")).toStdString();
        return result;
    }
    if (const QStringList rest = parser.positionalArguments(); !rest.isEmpty()) {
        // The program opens no files, so a bare word is a mistake, not a file to open.
        result.action = CommandLine::Action::Error;
        result.error = programs::unexpectedArgument(rest.first().toStdString());
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
    } else if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
    }
    return result;
}

std::string usage() {
    return programs::usage() +
           "\n"
           "Außerdem nimmt das Programm die üblichen Optionen von Qt-Programmen an, etwa\n"
           "-platform NAME oder -style NAME.\n";
}

std::string versionText() {
    return programs::versionText();
}

}  // namespace tornavik::qt
