#pragma once

#include "O_OTableBaseModel.h"

class O_OPointQmlInterface;

// The two-column table behind a page that edits the annotations of a grid's
// points: per point one row for the off text and one for the on text, column
// 0 the store key, column 1 the text. Rows are kept in the settings store's
// KeyValue table and handed to the points' interfaces.
class O_OAnnotationSettingModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    // What sets one grid's table apart. The key of point k in state s is
    // prefix + number(k) + word[s]; number(k) is also the default text.
    static constexpr int refreshDelayMs = 100;

    struct Keys
    {
        QString prefix;  // "X", "Y" or the task word
        QString offWord; // the off (stopped) state's translated word
        QString onWord;  // the on (running) state's translated word
        int points;      // rows / 2
    };

    // A group of stored keys is taken over only when the store holds exactly
    // this many of it: a partial set is an older or foreign one.
    int points() const { return keys.points; }

    // Edits stay in the table until save.
    Q_INVOKABLE void textChanged(int row, int column) override;
    // Every row to the store, every text to its point's interface.
    Q_INVOKABLE void save();
    // The stored texts back into the table and the interfaces.
    Q_INVOKABLE void refresh();

    void createModel();

protected:
    explicit O_OAnnotationSettingModel(const Keys& keys);
    // The subclass's constructor ends with this: the rows, then the stored
    // texts once the page has its table.
    void begin();

    // The point's number as its name shows it: two digits, "05".
    virtual QString pointNumber(int point) const;
    // The point a stored key's number stands for; -1 ends the group there,
    // as a number past the grid does.
    virtual int pointOfNumber(uint number) const;
    // The interface of point n, or null when the grid has none there.
    virtual O_OPointQmlInterface* pointInterface(int point) const = 0;

private:
    void refreshGroup(int state);

    const Keys keys;
};
