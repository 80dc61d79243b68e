#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class DesignerDropArea;

// The page designer: it holds the page's canvas and saves the page some time
// after the last change of its text.
class Designer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DesignerDropArea* designerDropArea READ getDesignerDropArea WRITE set_designerDropArea NOTIFY designerDropAreaChanged)
public:
    explicit Designer(QObject* parent = nullptr);

    DesignerDropArea* getDesignerDropArea() const { return designerDropArea; }

    // The page text changed: the save countdown starts again.
    void uiChanged();

    static constexpr int saveDelay = 15000;
    QPointer<DesignerDropArea> designerDropArea;
    QTimer saveTimer;

signals:
    void designerDropAreaChanged();

public slots:
    void set_designerDropArea(DesignerDropArea* value);

    // --- The page file on the canvas, as the page controller opens it.
public:
    // Shows a page file's content on the canvas; a save still pending for
    // the page shown before is written to that page's file first.
    void openQmlFile(const QByteArray& bytes);
    // The one way to open a page file by name: the pending save first, then
    // the file; the page already shown stays as it is. False when the file
    // could not be opened or does not build.
    bool openPageFile(const QString& name);
    void saveQmlFile();
    // The file of the page shown: a save always goes to the file its text
    // came from, whatever file the folder has switched to since.
    QString pageFile;
};
