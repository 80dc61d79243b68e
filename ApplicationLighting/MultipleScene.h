#pragma once
// The editing panel of the group-settings window: the members of scenes 2
// and 3 (two rows of 12 outputs each), four time rows, the six scene
// buttons, the send progress and the Send button. It keeps no table: the
// window moves one entry in and out through the to... operations, which
// emit nothing; operator edits emit changed().

#include <QList>
#include <QMap>
#include <QPair>
#include <QQuickItem>
#include <QString>

class DoubleCircle;
class Lamp;
class O_OLayoutMargin;
class O_OLineEdit2;
class O_OTextCenterAuto;
class QQuickItem;

class MultipleScene : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr int lampsPerRow = 12;
    static constexpr int buttonCount = 6;

    explicit MultipleScene(QQuickItem* parent = nullptr);
    ~MultipleScene() override;

    void setStatus(const QMap<int, QMap<int, QList<bool>>>& states);
    QMap<int, QMap<int, QList<bool>>> toSceneData() const;
    void toTimeUi(const QList<QPair<QString, QString>>& times);
    QList<QPair<QString, QString>> toTimeData() const;
    void toSceneButtonUi(int index);
    int toSceneButtonData() const;
    void setSceneButton(int scene, int on);
    // Every button clear; emits nothing.
    void clearSceneButtons();
    bool isSceneButtonLit(int index) const;
    // The send progress, 0 to 1.
    void setProgress(double value);
    double progress() const;
    QString progressText() const;

    QMap<int, QMap<int, QList<Lamp*>>> lamps;
    QList<QPair<O_OLineEdit2*, O_OLineEdit2*>> timeInputs;
    QList<DoubleCircle*> sceneButtons;
    QQuickItem* progressBar = nullptr;
    // The Send button's clickable part.
    QObject* sendButton = nullptr;

signals:
    void sendClicked();
    void changed();

private:
    QQuickItem* buildMembers();
    QQuickItem* buildTiming();
    QQuickItem* buildButtons();
    QQuickItem* buildBottomRow();
    void buttonClicked(int index);
    void setLit(int index, bool lit);

    O_OLayoutMargin* buttonStrip = nullptr;
    O_OTextCenterAuto* percent = nullptr;
    QStringList captions;
};
