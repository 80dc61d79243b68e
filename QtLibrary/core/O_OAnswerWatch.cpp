/*
 * Judges a link by two single-shot timers driven by its traffic. A write stops the quiet timer and
 * starts the answer timer; incoming bytes do the reverse. When the quiet timer runs out, the
 * request is written and awaited like any other write.
 */
#include "O_OAnswerWatch.h"

#include <QIODevice>
#include <QTimer>

O_OAnswerWatch::O_OAnswerWatch(QObject* parent)
    : QObject(parent)
    , m_answer(new QTimer(this))
    , m_quiet(new QTimer(this))
{
    m_answer->setSingleShot(true);
    m_quiet->setSingleShot(true);
    connect(m_answer, &QTimer::timeout, this, [this] {
        // Handlers of silent() run before the state changes, so they still see isAnswering() as
        // true.
        emit silent();
        setAnswering(false);
    });
    connect(m_quiet, &QTimer::timeout, this, &O_OAnswerWatch::askAgain);
}

void O_OAnswerWatch::watch(QIODevice* link)
{
    stop();
    setAnswering(true);
    // With no link or no silence limit, neither timer starts and the state stays answering.
    if (!link || (!silenceOf && silenceMs <= 0))
        return;
    m_link = link;
    m_connections << connect(link, &QIODevice::readyRead, this, &O_OAnswerWatch::onHeard);
    m_connections << connect(link, &QIODevice::bytesWritten, this, &O_OAnswerWatch::onSent);
    if (quietMs > 0)
        m_quiet->start(quietMs);
}

void O_OAnswerWatch::stop()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_link = nullptr;
    m_answer->stop();
    m_quiet->stop();
}

void O_OAnswerWatch::onHeard()
{
    m_answer->stop();
    if (quietMs > 0)
        m_quiet->start(quietMs);
    emit heard();
    setAnswering(true);
}

void O_OAnswerWatch::onSent()
{
    m_quiet->stop();
    const int wait = silence();
    if (wait > 0 && !m_answer->isActive())
        m_answer->start(wait);
}

int O_OAnswerWatch::silence() const
{
    return silenceOf ? silenceOf() : silenceMs;
}

void O_OAnswerWatch::askAgain()
{
    if (!m_link)
        return;
    m_link->write(request);
    // Starts the wait without relying on bytesWritten; when that signal follows, the running timer
    // is left as it is.
    onSent();
}

void O_OAnswerWatch::setAnswering(bool answering)
{
    if (m_answering == answering)
        return;
    m_answering = answering;
    emit answeringChanged(answering);
}
