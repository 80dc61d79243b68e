/*
 * Builds the translated words once per language and shares them between threads. An event filter
 * on the application object raises a generation counter at each language change, and current
 * compares that counter with the one its cached set was built under. When they differ, build makes
 * a new set, while callers that hold the old one keep it alive through their shared pointer.
 */
#include "O_OCommandVocabulary.h"

#include "Tr.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace {

// The context is the key to the translations. Under another name the lookups would fall back to
// the source text; lineWord uses a context of its own.
const char* const Context = "O_OCommandTableModel";

QString word(const char* source)
{
    return QCoreApplication::translate(Context, source);
}

// Bumped by every language change the application announces; a vocabulary
// built under an older generation is built again on its next use.
QAtomicInt languageGeneration(0);

class LanguageWatcher : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object also sees events bound for other objects in its
        // thread. The test on watched counts a switch once, not again for each widget told of it.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            languageGeneration.fetchAndAddOrdered(1);
        return false;
    }
};

// installTranslator() announces LanguageChange to the application object only,
// so one filter there sees every switch.
void watchLanguage()
{
    static QAtomicInt installed(0);
    QCoreApplication* app = QCoreApplication::instance();
    // The application is tested first, so a call made before it exists leaves installed at 0 and a
    // later call can still install the filter. The atomic swap lets one thread through.
    if (!app || !installed.testAndSetOrdered(0, 1))
        return;
    // The watcher is created inside the function so that it belongs to the application's thread,
    // as setParent and installEventFilter both require.
    auto install = [app] {
        auto* watcher = new LanguageWatcher;
        watcher->setParent(app);
        app->installEventFilter(watcher);
    };
    if (QThread::currentThread() == app->thread())
        install();
    else
        QMetaObject::invokeMethod(app, install, Qt::QueuedConnection);
    // A translator installed before the filter is not missed: the first set
    // is built after this point.
    languageGeneration.fetchAndAddOrdered(1);
}

} // namespace

QString O_OCommandVocabulary::lineWord(const char* source)
{
    return QCoreApplication::translate("O_OTaskTableModel", source);
}

int O_OCommandVocabulary::wordsGeneration()
{
    // Callers that only compare generations also need the filter, or the counter would not move
    // for them.
    watchLanguage();
    return languageGeneration.loadAcquire();
}

QSharedPointer<const O_OCommandVocabulary> O_OCommandVocabulary::current()
{
    static QMutex mutex;
    static QSharedPointer<const O_OCommandVocabulary> cached;
    static int cachedGeneration = -1;

    watchLanguage();
    QMutexLocker lock(&mutex);
    // Read before build, so a change during the build leaves cachedGeneration behind and the next
    // call builds again. build runs under the mutex and must not call current, which would
    // deadlock.
    const int generation = languageGeneration.loadAcquire();
    if (!cached || cachedGeneration != generation) {
        cached = build();
        cachedGeneration = generation;
    }
    return cached;
}

QSharedPointer<const O_OCommandVocabulary> O_OCommandVocabulary::build()
{
    const Tr* tr = Tr::instance();
    auto v = QSharedPointer<O_OCommandVocabulary>::create();
    v->endUpper = word("END");
    v->endCommand = v->endUpper;
    const QString endDisplay = v->endUpper + QStringLiteral("----------------");

    // One line per kind: display name, old name (program files).
    v->display.resize(KindCount);
    // Kinds 0 and 23 get no entry below and stay empty strings. The numbers passed to set are the
    // values of AttributeType, so the enum and these lines have to change together.
    v->oldName.resize(KindCount);
    auto set = [&v](int kind, const QString& display, const QString& old) {
        v->display[kind] = display;
        v->oldName[kind] = old;
    };
    set(1, word("Delay"), word("Delay"));
    set(2, word("Output"), word("Output"));
    set(3, word("Wait"), word("Wait"));
    set(4, word("Jump"), word("Jump"));
    set(5, word("Loop"), word("Loop"));
    set(6, word("Scan"), word("Scan"));
    set(7, word("If"), word("If"));
    set(8, tr->dater, tr->dater);
    set(9, word("TimerT"), word("Timer Txx"));
    set(10, word("CounterC"), word("C Counter"));
    set(11, word("TimerM"), word("M TimerCounter"));
    set(12, word("Coder"), word("Coder"));
    set(13, word("A-And"), word("A And Command"));
    set(14, word("H-Or"), word("H Or Command"));
    set(15, word("TX-CMD"), word("TX-CMD"));
    set(16, word("TW-CMD"), word("TW-CMD"));
    set(17, word("CombinedOutputY"), word("CombinedOutputY"));
    set(18, word("Pulse-CMD"), word("Pulse-CMD"));
    set(19, word("TaskControl"), word("TaskControl"));
    set(20, word("ReadExternalHardware"), word("ReadExternalHardware"));
    set(21, tr->shortcutVariable, tr->shortcutVariable);
    set(22, tr->history, tr->history);
    set(24, endDisplay, v->endUpper);
    // The name of kind 23 is kept apart from display, and nameToKind compares with it separately.
    v->emptyLine = word("EmptyLine");

    v->output = word("Output");
    v->delay = word("Delay");
    v->wait = word("Wait");
    v->jump = word("Jump");
    v->loop = word("Loop");
    v->scan = word("Scan");
    v->ifWord = word("If");
    v->dater = tr->dater;
    v->dateWords = QStringList{word("DYear"), word("DMonth"), word("DDay"), word("DWeek"), word("DTime")};
    v->coder = word("Coder");
    // The opening word differs from the display name here: a detail starts with "P-", while the
    // palette shows "Pulse-CMD".
    v->pulse = word("P-");
    v->task = tr->task;
    v->readExternalHardware = word("ReadExternalHardware");
    v->readAddHw = word("Read Add Hw");
    v->history = tr->history;
    v->endTitle = word("End");
    return v;
}
