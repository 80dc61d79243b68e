#pragma once

#include <QFileDialog>
#include <QObject>

class QQuickButton;
class QQuickColorImage;
class QQuickComboBox;
class QQuickItem;
class QQuickItemDelegate;
class QQuickText;
class QSerialPort;
class QuickWindow;

// The image tool's controller: five picture slots, chosen by click or by a
// byte from a serial device, shown in the centre and mirrored on a
// frameless full-screen window. The slots' files are kept in the settings
// store under "image1" to "image5".
class O_OApplicationImage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickComboBox* comboBox MEMBER comboBox WRITE set_comboBox NOTIFY comboBoxChanged)
    Q_PROPERTY(QQuickButton* flush MEMBER flush WRITE set_flush NOTIFY flushChanged)
    Q_PROPERTY(QQuickButton* open MEMBER open WRITE set_open NOTIFY openChanged)
    Q_PROPERTY(QQuickText* text MEMBER text WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(QQuickText* status MEMBER status WRITE set_status NOTIFY statusChanged)
    Q_PROPERTY(QQuickButton* fullScreen MEMBER fullScreen WRITE set_fullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(QQuickItemDelegate* imageCenterB MEMBER imageCenterB WRITE set_imageCenterB NOTIFY imageCenterBChanged)
    Q_PROPERTY(QQuickItemDelegate* imageButton1 MEMBER imageButton1 WRITE set_imageButton1 NOTIFY imageButton1Changed)
    Q_PROPERTY(QQuickItemDelegate* imageButton2 MEMBER imageButton2 WRITE set_imageButton2 NOTIFY imageButton2Changed)
    Q_PROPERTY(QQuickItemDelegate* imageButton3 MEMBER imageButton3 WRITE set_imageButton3 NOTIFY imageButton3Changed)
    Q_PROPERTY(QQuickItemDelegate* imageButton4 MEMBER imageButton4 WRITE set_imageButton4 NOTIFY imageButton4Changed)
    Q_PROPERTY(QQuickItemDelegate* imageButton5 MEMBER imageButton5 WRITE set_imageButton5 NOTIFY imageButton5Changed)

public:
    static constexpr int slotCount = 5;
    static constexpr qint32 baudRate = 9600;

    explicit O_OApplicationImage(QObject* parent = nullptr);
    ~O_OApplicationImage() override;

    // The settings key of slot 1 to 5.
    static QString storeKey(int slot);
    // The slot the bytes of one read select (05, 02, 03, 04, 01 looked for
    // in that order; 05 is slot 1, 01 slot 5); 0 for none.
    static int slotOf(const QByteArray& bytes);

    void createFileDialog();
    // The picture of slot 1 to 5; null before its delegate was handed over.
    QQuickColorImage* slotImage(int slot) const;
    // What stands in a slot (1 to 5) or in the centre (0) while it shows no
    // picture: where one comes from, or why the stored file is not shown.
    QQuickText* hint(int place) const { return place >= 0 && place <= slotCount ? hints[place] : nullptr; }
    static QString slotHintText(int slot);
    static QString centreHintText();
    static QString unreadableText(const QString& path);
    static QString tooLargeText(const QString& path, const QString& why);

    QQuickItem* root = nullptr;
    QQuickComboBox* comboBox = nullptr;
    QQuickButton* flush = nullptr;
    QQuickButton* open = nullptr;
    QQuickText* text = nullptr;
    QQuickText* status = nullptr;
    QQuickButton* fullScreen = nullptr;
    QQuickItemDelegate* imageCenterB = nullptr;
    QQuickItemDelegate* imageButton1 = nullptr;
    QQuickItemDelegate* imageButton2 = nullptr;
    QQuickItemDelegate* imageButton3 = nullptr;
    QQuickItemDelegate* imageButton4 = nullptr;
    QQuickItemDelegate* imageButton5 = nullptr;
    QQuickColorImage* imageCenter = nullptr;
    QQuickColorImage* image1 = nullptr;
    QQuickColorImage* image2 = nullptr;
    QQuickColorImage* image3 = nullptr;
    QQuickColorImage* image4 = nullptr;
    QQuickColorImage* image5 = nullptr;
    QSerialPort* serialPort = nullptr;
    QQuickColorImage* fullScreenImage = nullptr;
    QuickWindow* fullScreenWindow = nullptr;
    QFileDialog fileDialog;
    QQuickColorImage* pendingImage = nullptr;

signals:
    void rootChanged();
    void comboBoxChanged();
    void flushChanged();
    void openChanged();
    void textChanged();
    void statusChanged();
    void fullScreenChanged();
    void imageCenterBChanged();
    void imageButton1Changed();
    void imageButton2Changed();
    void imageButton3Changed();
    void imageButton4Changed();
    void imageButton5Changed();

public slots:
    void set_root(QQuickItem* value);
    void set_comboBox(QQuickComboBox* value);
    void set_flush(QQuickButton* value);
    void set_open(QQuickButton* value);
    void set_text(QQuickText* value);
    void set_status(QQuickText* value);
    void set_fullScreen(QQuickButton* value);
    void set_imageCenterB(QQuickItemDelegate* value);
    void set_imageButton1(QQuickItemDelegate* value);
    void set_imageButton2(QQuickItemDelegate* value);
    void set_imageButton3(QQuickItemDelegate* value);
    void set_imageButton4(QQuickItemDelegate* value);
    void set_imageButton5(QQuickItemDelegate* value);

protected:
    // Esc on the full-screen window leaves it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rescan();
    void openPort();
    void readCommand();
    void showFullScreen();
    void setSlot(int slot, QQuickItemDelegate* delegate, QQuickItemDelegate*& member, QQuickColorImage*& image);

    QQuickText* hints[slotCount + 1] = {};
    void fileSelected(const QString& path);
    // The file at path in slot 1 to 5, or why not.
    void showPicture(int slot, const QString& path);
};
