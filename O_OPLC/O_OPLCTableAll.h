#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class O_OTaskTableHost;
class O_OTaskTableModel;

// The task tables view: a table for every task number 0 to 65 and the
// settings menu as page 66, one of them shown. So far it holds the task
// models and the shown page; the views of the tables come with the page.
class O_OPLCTableAll : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
public:
    static constexpr int MenuPage = 66;

    // Makes the 66 task models and enters them on the host.
    explicit O_OPLCTableAll(O_OTaskTableHost* host, QObject* parent = nullptr);

    int currentIndex() const;
    void setCurrentIndex(int page);

    bool isMenuVisible() const;
    bool isShortCutVar() const;
    bool isScanVisible() const;
    bool isDaterVisible() const;
    bool isSystemTime() const;
    bool isValidTask() const;

    // Monitor data from the controller driver: the command row each task
    // executes (65 values); the shown task's row is announced.
    void refreshPLCPointer(const QList<unsigned char>& rows);
    // The remaining time of a task's command in 10 ms units; shown only for
    // the shown task, as "hh:mm:ss.zz".
    void refreshPLCTime(int task, unsigned int value);

    QMap<int, O_OTaskTableModel*> tables;
    QList<unsigned char> pointerRows;
    QString runningTimeText;

signals:
    void currentIndexChanged(int page);
    void pointerRowChanged(int task, int row);
    void runningTimeTextChanged();

private:
    bool is67() const;

    O_OTaskTableHost* host;
    int shownPage = 0;
};
