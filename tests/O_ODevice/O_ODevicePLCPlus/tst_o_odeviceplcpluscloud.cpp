// Programs written and read back through the cloud: the driver on the
// program's cloud client, a real mosquitto, and the controller simulator
// behind a module relay that takes "$<id>/Receive" and answers on
// "$<id>/Send". The LAN module takes 256-byte chunks, the 4G module whole
// images; both bring the upload stream back in pieces.

#include "PlcProgram.h"

class tst_O_ODevicePLCPlusCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
};

void tst_O_ODevicePLCPlusCloud::initTestCase()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    initPlcPage();
    QVERIFY(cloudBroker());
}

void tst_O_ODevicePLCPlusCloud::roundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("notesBack");
    QTest::addColumn<FirstDownload>("first");

    const int lan = O_ODeviceInfo::MqttLanPLC;
    const int g4 = O_ODeviceInfo::Mqtt4GPLC;
    // The LAN module takes the whole program in chunks once: 1560 of them,
    // each waited out, where three tasks show the same steps.
    QTest::newRow("LAN, 5.2: chunks") << lan << "5.2" << false << FirstDownload::All;
    QTest::newRow("LAN, 5.5: chunks, annotations first") << lan << "5.5" << true << FirstDownload::NonEmpty;
    QTest::newRow("LAN, 5.7: chunks, annotations after the menu") << lan << "5.7" << true << FirstDownload::NonEmpty;
    QTest::newRow("4G, 5.5: whole images") << g4 << "5.5" << true << FirstDownload::All;
    QTest::newRow("4G, 5.7: whole images") << g4 << "5.7" << true << FirstDownload::All;
}

void tst_O_ODevicePLCPlusCloud::roundTrip()
{
    QFETCH(int, mode);
    QFETCH(QString, version);
    QFETCH(bool, notesBack);
    QFETCH(FirstDownload, first);
    ::roundTrip(PlcRig::Link::Cloud, mode, version, notesBack, false, first);
}

QTEST_MAIN(tst_O_ODevicePLCPlusCloud)
#include "tst_o_odeviceplcpluscloud.moc"
