#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// The computer's clock as the clock gauge sees it: one replaceable source of
// the local time (tests show chosen instants) and one replaceable setter.
// The setter installed by default runs `timedatectl set-time` without a
// shell and without waiting; tests install a recording one, so no test ever
// changes the clock of the machine it runs on.
namespace SystemClock {

using Source = std::function<QDateTime()>;
QDateTime now();
// An empty source restores the real local time.
void setSource(Source source);

class Setter
{
public:
    virtual ~Setter() = default;
    // dateTime is "YYYY-MM-DD HH:MM:SS", already checked.
    virtual void setTime(const QString& dateTime) = 0;
};
// A null setter restores the timedatectl one.
void installSetter(std::unique_ptr<Setter> setter);
Setter& setter();

// The six texts as one "YYYY-MM-DD HH:MM:SS" text, or a null string unless
// each is a whole number of digits and together they form a valid date and
// time. A text with anything else in it (a sign, a space, a line break)
// never reaches a command.
QString dateTimeText(const QString& year, const QString& month, const QString& day, const QString& hour,
                     const QString& minute, const QString& second);
}
