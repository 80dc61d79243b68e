#include "O_OSerialPortPLC.h"

O_OSerialPortPLC::O_OSerialPortPLC() = default;
O_OSerialPortPLC::~O_OSerialPortPLC() = default;
void O_OSerialPortPLC::init() {}
void O_OSerialPortPLC::startSearch() {}
void O_OSerialPortPLC::getSerialPort() {}
void O_OSerialPortPLC::searchSerialPort() {}
void O_OSerialPortPLC::calculateCom(QSerialPort*) {}
void O_OSerialPortPLC::calcCom(int, int, int, int) {}
qint32 O_OSerialPortPLC::baudRateOf(int) { return 0; }
int O_OSerialPortPLC::tickIntervalOf(int) { return 0; }
