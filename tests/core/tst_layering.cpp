// The library knows nothing of the application: no file under QtLibrary/
// includes a header of an application folder, and no library target links
// an application target. Read from the source tree (its includes and its
// CMake files), so a crossing fails here before anyone builds on it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString library = QStringLiteral("QtLibrary");

// Folders of the tree that hold no program sources.
const QStringList notSources = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("cmake"),
                                QStringLiteral("scripts"), QStringLiteral("qml"), QStringLiteral("languages"),
                                QStringLiteral(".git"), QStringLiteral(".ci")};

// The word table: both stacks and the library read it, and it reads
// nothing of the project in turn, so it stands below the line.
const QStringList sharedFolders = {QStringLiteral("Tr")};

// The older stack's link classes sit in the library while its request
// queues (QtComAdministrator) and its first-generation handler
// (O_OComAdmin) sit in application folders: the layout itself splits the
// stack so. These crossings, and no others, stay until that stack's queues
// and handler move below the line; an entry no longer used fails.
const QStringList olderStackCrossings = {
    QStringLiteral("QtLibrary/O_ODevice/O_ODeviceBase -> QtComAdministrator"),
    QStringLiteral("QtLibrary/QtMyMqtt -> QtComAdministrator"),
    QStringLiteral("QtLibrary/QtMySerialPort -> QtComAdministrator"),
    QStringLiteral("QtLibrary/QtMySerialPort -> O_OComAdmin"),
    QStringLiteral("QtLibrary/QtPLCWifiDirect -> QtComAdministrator"),
    QStringLiteral("QtLibrary/QtPLCWifiDirect -> O_OComAdmin"),
};

bool isBuildFolder(const QString& top)
{
    return top.startsWith(QLatin1String("build"));
}

QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The source tree as folders (those with a CMakeLists.txt: one target
// each) and the files in them.
class Layers
{
public:
    struct Finding
    {
        QString text;
        QString from;
        QString to;
    };

    explicit Layers(const QString& root)
        : m_root(QDir(root))
    {
        readTree();
        readTargets();
    }

    int sourceCount() const { return m_sources.size(); }
    int libraryTargetCount() const
    {
        int count = 0;
        for (auto it = m_targetFolder.cbegin(); it != m_targetFolder.cend(); ++it)
            count += isLibrary(it.value()) ? 1 : 0;
        return count;
    }

    // Every include of a library file that names a header found only in
    // application folders.
    QList<Finding> upwardIncludes() const
    {
        static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^">]+)[">])"));
        QList<Finding> findings;
        for (const QString& file : m_sources) {
            const QString from = folderOf(file);
            if (!isLibrary(from) && !sharedFolders.contains(from))
                continue;
            const QStringList lines = readAll(m_root.filePath(file)).split(QLatin1Char('\n'));
            for (int n = 0; n < lines.size(); ++n) {
                const QRegularExpressionMatch match = include.match(lines.at(n));
                if (!match.hasMatch())
                    continue;
                const QString name = match.captured(1);
                const std::optional<QString> to = applicationFolderOf(file, name);
                if (!to)
                    continue;
                findings.append({QStringLiteral("%1:%2: includes \"%3\" of the application folder %4")
                                         .arg(file)
                                         .arg(n + 1)
                                         .arg(name, to->isEmpty() ? QStringLiteral("(root)") : *to),
                                 from, *to});
            }
        }
        return findings;
    }

    // Every library target that links a target of an application folder.
    QList<Finding> upwardLinks() const
    {
        QList<Finding> findings;
        for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
            const QString from = m_targetFolder.value(it.key());
            if (!isLibrary(from) && !sharedFolders.contains(from))
                continue;
            for (const QString& linked : it.value()) {
                if (!m_targetFolder.contains(linked))
                    continue; // Qt, a system library, a variable
                const QString to = m_targetFolder.value(linked);
                if (!isApplication(to))
                    continue;
                findings.append({QStringLiteral("%1/CMakeLists.txt: %2 links %3, the target of the application folder %4")
                                         .arg(from, it.key(), linked, to.isEmpty() ? QStringLiteral("(root)") : to),
                                 from, to});
            }
        }
        return findings;
    }

private:
    void readTree()
    {
        QDirIterator it(m_root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = m_root.relativeFilePath(it.next());
            const QString top = path.section(QLatin1Char('/'), 0, 0);
            if (path.contains(QLatin1Char('/')) && (notSources.contains(top) || isBuildFolder(top)))
                continue;
            const QString name = it.fileName();
            if (name == QLatin1String("CMakeLists.txt"))
                m_folders.insert(QFileInfo(path).path() == QLatin1String(".") ? QString() : QFileInfo(path).path());
            else if (name.endsWith(QLatin1String(".h")) || name.endsWith(QLatin1String(".cpp"))
                     || name.endsWith(QLatin1String(".c")) || name.endsWith(QLatin1String(".hpp")))
                m_sources.append(path);
        }
        for (const QString& file : qAsConst(m_sources))
            m_byName.insert(file.section(QLatin1Char('/'), -1), file);
    }

    // Targets from korvane_library and add_library, links from their LIBS and
    // from target_link_libraries, in every CMake file of the source folders.
    void readTargets()
    {
        QStringList cmakeFiles;
        for (const QString& folder : qAsConst(m_folders))
            cmakeFiles.append(folder.isEmpty() ? QStringLiteral("CMakeLists.txt") : folder + QStringLiteral("/CMakeLists.txt"));
        // The application root is built by a file of its own.
        if (QFile::exists(m_root.filePath(QStringLiteral("cmake/QtKorvaneApp.cmake"))))
            cmakeFiles.append(QStringLiteral("cmake/QtKorvaneApp.cmake"));
        for (const QString& cmake : qAsConst(cmakeFiles)) {
            const QString folder = cmake.startsWith(QLatin1String("cmake/")) ? QString() : folderOf(cmake);
            for (const QStringList& call : calls(readAll(m_root.filePath(cmake)))) {
                const QString command = call.first().toLower();
                if (call.size() < 2 || call.at(1).contains(QLatin1Char('$')))
                    continue;
                const QString target = call.at(1);
                if (command == QLatin1String("korvane_library") || command == QLatin1String("add_library"))
                    m_targetFolder.insert(target, folder);
                if (command == QLatin1String("korvane_library"))
                    m_links[target] += afterKeyword(call, QStringLiteral("LIBS"), {QStringLiteral("OWN_UNIT")});
                else if (command == QLatin1String("target_link_libraries"))
                    m_links[target] += call.mid(2);
            }
        }
    }

    // The commands of a CMake text as lists of words: name, arguments.
    static QList<QStringList> calls(const QString& text)
    {
        QString plain;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const int hash = line.indexOf(QLatin1Char('#'));
            plain += (hash < 0 ? line : line.left(hash)) + QLatin1Char('\n');
        }
        static const QRegularExpression start(QStringLiteral(R"((\w+)\s*\()"));
        QList<QStringList> result;
        int at = 0;
        while (true) {
            const QRegularExpressionMatch match = start.match(plain, at);
            if (!match.hasMatch())
                break;
            int depth = 1;
            int end = match.capturedEnd();
            for (; end < plain.size() && depth > 0; ++end) {
                if (plain.at(end) == QLatin1Char('('))
                    ++depth;
                else if (plain.at(end) == QLatin1Char(')'))
                    --depth;
            }
            const QString arguments = plain.mid(match.capturedEnd(), end - match.capturedEnd() - 1);
            result.append(QStringList{match.captured(1)}
                          + arguments.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
            at = end;
        }
        return result;
    }

    static QStringList afterKeyword(const QStringList& call, const QString& keyword, const QStringList& ends)
    {
        const int from = call.indexOf(keyword);
        if (from < 0)
            return {};
        QStringList words;
        for (int i = from + 1; i < call.size() && !ends.contains(call.at(i)); ++i)
            words.append(call.at(i));
        return words;
    }

    // The folder (target) a file belongs to: its nearest folder with a
    // CMakeLists.txt; the root is the empty name.
    QString folderOf(const QString& file) const
    {
        QString folder = QFileInfo(file).path();
        while (folder != QLatin1String(".") && !folder.isEmpty() && !m_folders.contains(folder))
            folder = QFileInfo(folder).path();
        return folder == QLatin1String(".") ? QString() : folder;
    }

    static bool isLibrary(const QString& folder)
    {
        return folder == library || folder.startsWith(library + QLatin1Char('/'));
    }

    static bool isApplication(const QString& folder)
    {
        return !isLibrary(folder) && !sharedFolders.contains(folder);
    }

    // The application folder of the header `name` included by `file`; none
    // when the header is the file's own neighbour, is found in the library or
    // a shared folder, or is not the project's (Qt, the system).
    std::optional<QString> applicationFolderOf(const QString& file, const QString& name) const
    {
        const QString beside = QDir::cleanPath(QFileInfo(file).path() + QLatin1Char('/') + name);
        if (QFile::exists(m_root.filePath(beside))) {
            if (isApplication(folderOf(beside)))
                return folderOf(beside);
            return std::nullopt;
        }
        std::optional<QString> found;
        for (const QString& candidate : m_byName.values(name.section(QLatin1Char('/'), -1))) {
            if (candidate != name && !candidate.endsWith(QLatin1Char('/') + name))
                continue;
            // A name the library has too is taken for the library's.
            if (!isApplication(folderOf(candidate)))
                return std::nullopt;
            found = folderOf(candidate);
        }
        return found;
    }

    QDir m_root;
    QSet<QString> m_folders;
    QStringList m_sources;
    QMultiHash<QString, QString> m_byName;
    QHash<QString, QString> m_targetFolder;
    QHash<QString, QStringList> m_links;
};

QString crossing(const Layers::Finding& finding)
{
    return finding.from + QStringLiteral(" -> ") + finding.to;
}

bool allowed(const Layers::Finding& finding)
{
    return olderStackCrossings.contains(crossing(finding));
}

// By file, each file's lines in their order.
QStringList texts(const QList<Layers::Finding>& findings, bool keepAllowed)
{
    QStringList lines;
    for (const Layers::Finding& finding : findings) {
        if (keepAllowed || !allowed(finding))
            lines.append(finding.text);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(':'), 0, 0) < b.section(QLatin1Char(':'), 0, 0);
    });
    return lines;
}

// Each finding on a line of its own: a failure message is cut short.
void failOn(const QStringList& found, const char* what)
{
    for (const QString& line : found)
        qWarning().noquote() << line;
    if (!found.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 %2 (listed above)").arg(found.size()).arg(QLatin1String(what))));
}

void write(const QString& path, const QByteArray& text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(text);
}

} // namespace

class tst_Layering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkerFindsPlantedCrossings_data();
    void checkerFindsPlantedCrossings();
    void libraryIncludesNoApplicationHeader();
    void libraryLinksNoApplicationTarget();
    void olderStackCrossingsAreStillThere();

private:
    QString m_root;
    std::unique_ptr<Layers> m_layers;
};

void tst_Layering::initTestCase()
{
    m_root = qEnvironmentVariable("KORVANE_SOURCE_DIR");
    QVERIFY2(!m_root.isEmpty(), "KORVANE_SOURCE_DIR names no source tree");
    m_layers = std::make_unique<Layers>(m_root);
    // A tree read wrongly would pass every check below.
    QVERIFY2(m_layers->sourceCount() > 500, qPrintable(QStringLiteral("only %1 sources read under %2")
                                                          .arg(m_layers->sourceCount()).arg(m_root)));
    QVERIFY2(m_layers->libraryTargetCount() > 15, "the library's targets were not read from its CMake files");
}

void tst_Layering::checkerFindsPlantedCrossings_data()
{
    QTest::addColumn<QByteArray>("libraryCMake");
    QTest::addColumn<QByteArray>("librarySource");
    QTest::addColumn<QStringList>("expected");

    const QByteArray plainCMake = "korvane_library(Lib LIBS core Qt5::Core)\n";
    QTest::newRow("library includes an application header")
        << plainCMake << QByteArray("#include \"Lib.h\"\n#include <QObject>\n\n#include \"Page.h\"\n")
        << QStringList{QStringLiteral("QtLibrary/Lib/Lib.cpp:4: includes \"Page.h\" of the application folder App")};
    QTest::newRow("library includes the application object")
        << plainCMake << QByteArray("#include \"Application.h\"\n")
        << QStringList{QStringLiteral("QtLibrary/Lib/Lib.cpp:1: includes \"Application.h\" of the application folder (root)")};
    QTest::newRow("library target links an application target")
        << QByteArray("# a comment naming App\nkorvane_library(Lib LIBS core App\n  OWN_UNIT Lib.cpp)\n")
        << QByteArray("#include \"Lib.h\"\n")
        << QStringList{QStringLiteral("QtLibrary/Lib/CMakeLists.txt: Lib links App, the target of the application folder App")};
    QTest::newRow("library target links an application target later")
        << QByteArray("korvane_library(Lib LIBS core)\ntarget_link_libraries(Lib\n  PUBLIC Qt5::Quick App)\n")
        << QByteArray("#include \"Lib.h\"\n")
        << QStringList{QStringLiteral("QtLibrary/Lib/CMakeLists.txt: Lib links App, the target of the application folder App")};
    QTest::newRow("library on its own and the word table")
        << plainCMake << QByteArray("#include \"Lib.h\"\n#include \"Tr.h\"\n#include <QVector>\n") << QStringList{};
}

// A small tree with one library folder, one application folder, the root
// and the word table; only the library's files vary.
void tst_Layering::checkerFindsPlantedCrossings()
{
    QFETCH(QByteArray, libraryCMake);
    QFETCH(QByteArray, librarySource);
    QFETCH(QStringList, expected);

    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    write(tree.filePath("CMakeLists.txt"), "add_subdirectory(QtLibrary/Lib)\nadd_subdirectory(App)\n");
    write(tree.filePath("Application.h"), "#pragma once\n");
    write(tree.filePath("cmake/QtKorvaneApp.cmake"), "add_library(QtKorvaneApp STATIC x.cpp)\n");
    write(tree.filePath("App/CMakeLists.txt"), "korvane_library(App LIBS Lib)\n");
    write(tree.filePath("App/Page.h"), "#pragma once\n#include \"Lib.h\"\n");
    write(tree.filePath("Tr/CMakeLists.txt"), "korvane_library(Tr LIBS Qt5::Core)\n");
    write(tree.filePath("Tr/Tr.h"), "#pragma once\n");
    // A test may include what it likes.
    write(tree.filePath("tests/Lib/tst_lib.cpp"), "#include \"Page.h\"\n");
    write(tree.filePath("QtLibrary/Lib/CMakeLists.txt"), libraryCMake);
    write(tree.filePath("QtLibrary/Lib/Lib.h"), "#pragma once\n");
    write(tree.filePath("QtLibrary/Lib/Lib.cpp"), librarySource);

    const Layers layers(tree.path());
    QCOMPARE(texts(layers.upwardIncludes(), true) + texts(layers.upwardLinks(), true), expected);
}

void tst_Layering::libraryIncludesNoApplicationHeader()
{
    failOn(texts(m_layers->upwardIncludes(), false), "includes of application headers in library files");
}

void tst_Layering::libraryLinksNoApplicationTarget()
{
    failOn(texts(m_layers->upwardLinks(), false), "links of library targets to application targets");
}

// An allowance that nothing uses any more is taken out, so the list only
// shrinks.
void tst_Layering::olderStackCrossingsAreStillThere()
{
    const QList<Layers::Finding> findings = m_layers->upwardIncludes() + m_layers->upwardLinks();
    QStringList unused = olderStackCrossings;
    for (const Layers::Finding& finding : findings)
        unused.removeAll(crossing(finding));
    failOn(unused, "allowed crossings no longer made (take them out of the list)");
}

QTEST_APPLESS_MAIN(tst_Layering)
#include "tst_layering.moc"
