#pragma once
// A throw-away home folder for tests that let the code under test choose its
// user data folder.
//
// Constructing it points HOME, XDG_CONFIG_HOME (with a user-dirs.dirs naming
// the Documents and Desktop folders), XDG_DATA_HOME, XDG_CACHE_HOME,
// XDG_CONFIG_DIRS and XDG_DATA_DIRS of this process at a fresh temporary
// folder, so QDir::homePath() and every QStandardPaths location (documents,
// desktop, app data, ...) resolve inside it and nothing reaches the real home.
// The Documents and Desktop folders exist on return. The destructor restores
// the previous environment and removes the folder.
//
// Create it before anything asks for a standard location and keep it alive for
// as long as the code under test may use one, e.g. as the first member of the
// test class (one home for the whole executable) or on the stack of one test
// function (a fresh home for that case; nesting restores the outer one):
//
//     class tst_Foo : public QObject {
//         Q_OBJECT
//         TempDocuments m_home;
//     private slots:
//         void bar() {
//             QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
//             QtMyFile files;
//             files.init("QtKorvane");  // -> m_home.documents() + "/QtKorvane"
//         }
//     };
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class TempDocuments
{
public:
    TempDocuments();
    ~TempDocuments();
    TempDocuments(const TempDocuments&) = delete;
    TempDocuments& operator=(const TempDocuments&) = delete;

    // False when the folder or its sub-folders could not be made; the
    // environment is then left as it was.
    bool isValid() const;
    QString errorString() const;

    QString home() const;        // the temporary HOME
    QString documents() const;   // QStandardPaths::DocumentsLocation
    QString desktop() const;     // QStandardPaths::DesktopLocation
    QString configHome() const;  // XDG_CONFIG_HOME

private:
    void setEnv(const char* name, const QString& value);

    QTemporaryDir m_dir;
    QString m_error;
    struct Saved {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};
