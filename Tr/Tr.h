/*
 * One shared table of interface texts that C++ and QML read by member name. Construction fills the
 * const strings; after that no word can be altered, and the properties are CONSTANT, so a QML
 * binding needs no change signal for them. That fixes the start-up order: install the translator,
 * make the instance, then show text. The one writable field, isTr, tells joined() how to put two
 * words together, so it has to be set before the first joined message. The helper methods are
 * const and build new strings, leaving the table as it is.
 */
#pragma once

#include <QObject>
#include <QString>

// The program's bilingual vocabulary. Each word is translated once, when the
// one instance is made, in the context "Tr" with the English text as source
// and the Chinese text as disambiguation: the language in force at that
// moment stays for the life of the process.
class Tr : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isTr MEMBER isTr CONSTANT)
    Q_PROPERTY(QString mirKorvane MEMBER mirKorvane CONSTANT)
    Q_PROPERTY(QString korVane MEMBER korVane CONSTANT)
    Q_PROPERTY(QString file MEMBER file CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString fileType MEMBER fileType CONSTANT)
    Q_PROPERTY(QString fileSize MEMBER fileSize CONSTANT)
    Q_PROPERTY(QString task MEMBER task CONSTANT)
    Q_PROPERTY(QString taskCX MEMBER taskCX CONSTANT)
    Q_PROPERTY(QString mainTask MEMBER mainTask CONSTANT)
    Q_PROPERTY(QString scanType MEMBER scanType CONSTANT)
    Q_PROPERTY(QString dater MEMBER dater CONSTANT)
    Q_PROPERTY(QString shortcutVariable MEMBER shortcutVariable CONSTANT)
    Q_PROPERTY(QString stop MEMBER stop CONSTANT)
    Q_PROPERTY(QString run MEMBER run CONSTANT)
    Q_PROPERTY(QString simulate MEMBER simulate CONSTANT)
    Q_PROPERTY(QString notYet MEMBER notYet CONSTANT)
    Q_PROPERTY(QString stp MEMBER stp CONSTANT)
    Q_PROPERTY(QString rn MEMBER rn CONSTANT)
    Q_PROPERTY(QString def MEMBER def CONSTANT)
    Q_PROPERTY(QString wrk MEMBER wrk CONSTANT)
    Q_PROPERTY(QString Default MEMBER Default CONSTANT)
    Q_PROPERTY(QString Work MEMBER Work CONSTANT)
    Q_PROPERTY(QString rnStp MEMBER rnStp CONSTANT)
    Q_PROPERTY(QString runStop MEMBER runStop CONSTANT)
    Q_PROPERTY(QString password MEMBER password CONSTANT)
    Q_PROPERTY(QString mistake MEMBER mistake CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)
    Q_PROPERTY(QString passwordMistake MEMBER passwordMistake CONSTANT)
    Q_PROPERTY(QString undo MEMBER undo CONSTANT)
    Q_PROPERTY(QString redo MEMBER redo CONSTANT)
    Q_PROPERTY(QString copy MEMBER copy CONSTANT)
    Q_PROPERTY(QString cut MEMBER cut CONSTANT)
    Q_PROPERTY(QString paste MEMBER paste CONSTANT)
    Q_PROPERTY(QString Delete MEMBER Delete CONSTANT)
    Q_PROPERTY(QString edit MEMBER edit CONSTANT)
    Q_PROPERTY(QString postscript MEMBER postscript CONSTANT)
    Q_PROPERTY(QString connect MEMBER connect CONSTANT)
    Q_PROPERTY(QString success MEMBER success CONSTANT)
    Q_PROPERTY(QString addDevice MEMBER addDevice CONSTANT)
    Q_PROPERTY(QString changePassword MEMBER changePassword CONSTANT)
    Q_PROPERTY(QString connectSuccess MEMBER connectSuccess CONSTANT)
    Q_PROPERTY(QString digit MEMBER digit CONSTANT)
    Q_PROPERTY(QString admin MEMBER admin CONSTANT)
    Q_PROPERTY(QString adminPassword MEMBER adminPassword CONSTANT)
    Q_PROPERTY(QString initial MEMBER initial CONSTANT)
    Q_PROPERTY(QString initialPassword MEMBER initialPassword CONSTANT)
    Q_PROPERTY(QString taskPassword MEMBER taskPassword CONSTANT)
    Q_PROPERTY(QString exist MEMBER exist CONSTANT)
    Q_PROPERTY(QString contain MEMBER contain CONSTANT)
    Q_PROPERTY(QString space MEMBER space CONSTANT)
    Q_PROPERTY(QString length MEMBER length CONSTANT)
    Q_PROPERTY(QString isNot MEMBER isNot CONSTANT)
    Q_PROPERTY(QString online MEMBER online CONSTANT)
    Q_PROPERTY(QString offline MEMBER offline CONSTANT)
    Q_PROPERTY(QString firmware MEMBER firmware CONSTANT)
    Q_PROPERTY(QString update MEMBER update CONSTANT)
    Q_PROPERTY(QString upgrade MEMBER upgrade CONSTANT)
    Q_PROPERTY(QString firmwareUpdate MEMBER firmwareUpdate CONSTANT)
    Q_PROPERTY(QString firmwareUpgrade MEMBER firmwareUpgrade CONSTANT)
    Q_PROPERTY(QString device MEMBER device CONSTANT)
    Q_PROPERTY(QString notHave MEMBER notHave CONSTANT)
    Q_PROPERTY(QString can MEMBER can CONSTANT)
    Q_PROPERTY(QString notHaveDeviceCanUpgrade MEMBER notHaveDeviceCanUpgrade CONSTANT)
    Q_PROPERTY(QString package MEMBER package CONSTANT)
    Q_PROPERTY(QString send MEMBER send CONSTANT)
    Q_PROPERTY(QString successSend MEMBER successSend CONSTANT)
    Q_PROPERTY(QString checkCode MEMBER checkCode CONSTANT)
    Q_PROPERTY(QString checkCodeError MEMBER checkCodeError CONSTANT)
    Q_PROPERTY(QString overtime MEMBER overtime CONSTANT)
    Q_PROPERTY(QString please MEMBER please CONSTANT)
    Q_PROPERTY(QString updateSuccess MEMBER updateSuccess CONSTANT)
    Q_PROPERTY(QString total MEMBER total CONSTANT)
    Q_PROPERTY(QString open MEMBER open CONSTANT)
    Q_PROPERTY(QString output MEMBER output CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString messageOutput MEMBER messageOutput CONSTANT)
    Q_PROPERTY(QString openFile MEMBER openFile CONSTANT)
    Q_PROPERTY(QString download MEMBER download CONSTANT)
    Q_PROPERTY(QString stopDownload MEMBER stopDownload CONSTANT)
    Q_PROPERTY(QString is MEMBER is CONSTANT)
    Q_PROPERTY(QString calibration MEMBER calibration CONSTANT)
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    Q_PROPERTY(QString calibrationTime MEMBER calibrationTime CONSTANT)
    Q_PROPERTY(QString nonEmpty MEMBER nonEmpty CONSTANT)
    Q_PROPERTY(QString calculation MEMBER calculation CONSTANT)
    Q_PROPERTY(QString calculate MEMBER calculate CONSTANT)
    Q_PROPERTY(QString add MEMBER add CONSTANT)
    Q_PROPERTY(QString plus MEMBER plus CONSTANT)
    Q_PROPERTY(QString subtract MEMBER subtract CONSTANT)
    Q_PROPERTY(QString multiply MEMBER multiply CONSTANT)
    Q_PROPERTY(QString divide MEMBER divide CONSTANT)
    Q_PROPERTY(QString remove MEMBER remove CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString confirmToDeleteThisDevice MEMBER confirmToDeleteThisDevice CONSTANT)
    Q_PROPERTY(QString imeiLengthIs15 MEMBER imeiLengthIs15 CONSTANT)
    Q_PROPERTY(QString clearPasswordLower6 MEMBER clearPasswordLower6 CONSTANT)
    Q_PROPERTY(QString Task23isComposedOf MEMBER Task23isComposedOf CONSTANT)
    Q_PROPERTY(QString Task67isComposedOf MEMBER Task67isComposedOf CONSTANT)
    Q_PROPERTY(QString detectedTask21 MEMBER detectedTask21 CONSTANT)
    Q_PROPERTY(QString detectedTask65 MEMBER detectedTask65 CONSTANT)
    Q_PROPERTY(QString detectedTask21Ask MEMBER detectedTask21Ask CONSTANT)
    Q_PROPERTY(QString detectedTask65Ask MEMBER detectedTask65Ask CONSTANT)
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString pulse MEMBER pulse CONSTANT)
    Q_PROPERTY(QString revolve MEMBER revolve CONSTANT)
    Q_PROPERTY(QString speed MEMBER speed CONSTANT)
    Q_PROPERTY(QString revolveSpeed MEMBER revolveSpeed CONSTANT)
    Q_PROPERTY(QString revSpeed MEMBER revSpeed CONSTANT)
    Q_PROPERTY(QString analog MEMBER analog CONSTANT)
    Q_PROPERTY(QString analogL MEMBER analogL CONSTANT)
    Q_PROPERTY(QString lineNumber MEMBER lineNumber CONSTANT)
    Q_PROPERTY(QString center MEMBER center CONSTANT)
    Q_PROPERTY(QString deviceCenter MEMBER deviceCenter CONSTANT)
    Q_PROPERTY(QString program MEMBER program CONSTANT)
    Q_PROPERTY(QString deviceType MEMBER deviceType CONSTANT)
    Q_PROPERTY(QString wifiDirect MEMBER wifiDirect CONSTANT)
    Q_PROPERTY(QString noneDonotFillIn MEMBER noneDonotFillIn CONSTANT)
    Q_PROPERTY(QString backup MEMBER backup CONSTANT)
    Q_PROPERTY(QString trashCan MEMBER trashCan CONSTANT)
    Q_PROPERTY(QString pointDevice MEMBER pointDevice CONSTANT)
    Q_PROPERTY(QString detectConnection MEMBER detectConnection CONSTANT)
    Q_PROPERTY(QString downloadCurrent MEMBER downloadCurrent CONSTANT)
    Q_PROPERTY(QString downloadNonEmpty MEMBER downloadNonEmpty CONSTANT)
    Q_PROPERTY(QString downloadAll MEMBER downloadAll CONSTANT)
    Q_PROPERTY(QString uploadOne MEMBER uploadOne CONSTANT)
    Q_PROPERTY(QString uploadTask MEMBER uploadTask CONSTANT)
    Q_PROPERTY(QString forceRun MEMBER forceRun CONSTANT)
    Q_PROPERTY(QString monitor MEMBER monitor CONSTANT)
    Q_PROPERTY(QString format MEMBER format CONSTANT)
    Q_PROPERTY(QString restart MEMBER restart CONSTANT)
    Q_PROPERTY(QString delay MEMBER delay CONSTANT)
    Q_PROPERTY(QString wait MEMBER wait CONSTANT)
    Q_PROPERTY(QString jumpZ MEMBER jumpZ CONSTANT)
    Q_PROPERTY(QString loop MEMBER loop CONSTANT)
    Q_PROPERTY(QString scan MEMBER scan CONSTANT)
    Q_PROPERTY(QString scanQRCode MEMBER scanQRCode CONSTANT)
    Q_PROPERTY(QString If MEMBER If CONSTANT)
    Q_PROPERTY(QString timerT MEMBER timerT CONSTANT)
    Q_PROPERTY(QString counterC MEMBER counterC CONSTANT)
    Q_PROPERTY(QString timerM MEMBER timerM CONSTANT)
    Q_PROPERTY(QString coder MEMBER coder CONSTANT)
    Q_PROPERTY(QString A_And MEMBER A_And CONSTANT)
    Q_PROPERTY(QString H_Or MEMBER H_Or CONSTANT)
    Q_PROPERTY(QString TX_CMD MEMBER TX_CMD CONSTANT)
    Q_PROPERTY(QString TW_CMD MEMBER TW_CMD CONSTANT)
    Q_PROPERTY(QString combinedOutputY MEMBER combinedOutputY CONSTANT)
    Q_PROPERTY(QString pulse_CMD MEMBER pulse_CMD CONSTANT)
    Q_PROPERTY(QString taskControl MEMBER taskControl CONSTANT)
    Q_PROPERTY(QString readExternalHardware MEMBER readExternalHardware CONSTANT)
    Q_PROPERTY(QString history MEMBER history CONSTANT)
    Q_PROPERTY(QString emptyLine MEMBER emptyLine CONSTANT)
    Q_PROPERTY(QString totalMenu MEMBER totalMenu CONSTANT)
    Q_PROPERTY(QString addTask MEMBER addTask CONSTANT)
    Q_PROPERTY(QString pleaseEnterTheTasksName MEMBER pleaseEnterTheTasksName CONSTANT)
    Q_PROPERTY(QString pleaseEnterThePagesName MEMBER pleaseEnterThePagesName CONSTANT)
    Q_PROPERTY(QString pageDesigner MEMBER pageDesigner CONSTANT)
    Q_PROPERTY(QString fileNameNotContains MEMBER fileNameNotContains CONSTANT)
    Q_PROPERTY(QString fileNameNotContains_ MEMBER fileNameNotContains_ CONSTANT)
    Q_PROPERTY(QString cannotExceed180Line MEMBER cannotExceed180Line CONSTANT)
    Q_PROPERTY(QString switchInput MEMBER switchInput CONSTANT)
    Q_PROPERTY(QString switchOutput MEMBER switchOutput CONSTANT)
    Q_PROPERTY(QString SwitchVar MEMBER SwitchVar CONSTANT)
    Q_PROPERTY(QString AnalogVar MEMBER AnalogVar CONSTANT)
    Q_PROPERTY(QString analogInput MEMBER analogInput CONSTANT)
    Q_PROPERTY(QString input MEMBER input CONSTANT)
    Q_PROPERTY(QString warning MEMBER warning CONSTANT)
    Q_PROPERTY(QString ok MEMBER ok CONSTANT)
    Q_PROPERTY(QString sure MEMBER sure CONSTANT)
    Q_PROPERTY(QString cancel MEMBER cancel CONSTANT)
    Q_PROPERTY(QString willClearProgram MEMBER willClearProgram CONSTANT)
    Q_PROPERTY(QString firmwareWillClearProgram MEMBER firmwareWillClearProgram CONSTANT)
    Q_PROPERTY(QString FormatClearPLC MEMBER FormatClearPLC CONSTANT)
    Q_PROPERTY(QString fail MEMBER fail CONSTANT)
    Q_PROPERTY(QString search MEMBER search CONSTANT)
    Q_PROPERTY(QString content MEMBER content CONSTANT)
    Q_PROPERTY(QString searchContent MEMBER searchContent CONSTANT)
    Q_PROPERTY(QString close MEMBER close CONSTANT)
    Q_PROPERTY(QString screen MEMBER screen CONSTANT)
    Q_PROPERTY(QString screenOpen MEMBER screenOpen CONSTANT)
    Q_PROPERTY(QString screenClose MEMBER screenClose CONSTANT)
    Q_PROPERTY(QString doNotPromptAgain MEMBER doNotPromptAgain CONSTANT)
    Q_PROPERTY(QString debounce MEMBER debounce CONSTANT)
    Q_PROPERTY(QString debounceTime MEMBER debounceTime CONSTANT)
    Q_PROPERTY(QString save MEMBER save CONSTANT)
    Q_PROPERTY(QString saveNow MEMBER saveNow CONSTANT)
    Q_PROPERTY(QString saveAs MEMBER saveAs CONSTANT)
    Q_PROPERTY(QString fileNotOpen MEMBER fileNotOpen CONSTANT)
    Q_PROPERTY(QString fileSaved MEMBER fileSaved CONSTANT)
    Q_PROPERTY(QString fileSaveFailed MEMBER fileSaveFailed CONSTANT)
    Q_PROPERTY(QString bit MEMBER bit CONSTANT)
    Q_PROPERTY(QString data MEMBER data CONSTANT)
    Q_PROPERTY(QString baudRate MEMBER baudRate CONSTANT)
    Q_PROPERTY(QString dataBit MEMBER dataBit CONSTANT)
    Q_PROPERTY(QString parity MEMBER parity CONSTANT)
    Q_PROPERTY(QString parityBit MEMBER parityBit CONSTANT)
    Q_PROPERTY(QString stopBit MEMBER stopBit CONSTANT)
    Q_PROPERTY(QString designer MEMBER designer CONSTANT)
    Q_PROPERTY(QString layout MEMBER layout CONSTANT)
    Q_PROPERTY(QString horizontal MEMBER horizontal CONSTANT)
    Q_PROPERTY(QString vertical MEMBER vertical CONSTANT)
    Q_PROPERTY(QString grid MEMBER grid CONSTANT)
    Q_PROPERTY(QString spliter MEMBER spliter CONSTANT)
    Q_PROPERTY(QString row MEMBER row CONSTANT)
    Q_PROPERTY(QString column MEMBER column CONSTANT)
    Q_PROPERTY(QString Break MEMBER Break CONSTANT)
    Q_PROPERTY(QString horizontalLayout MEMBER horizontalLayout CONSTANT)
    Q_PROPERTY(QString verticalLayout MEMBER verticalLayout CONSTANT)
    Q_PROPERTY(QString rowLayout MEMBER rowLayout CONSTANT)
    Q_PROPERTY(QString columnLayout MEMBER columnLayout CONSTANT)
    Q_PROPERTY(QString gridLayout MEMBER gridLayout CONSTANT)
    Q_PROPERTY(QString horizontalSpliter MEMBER horizontalSpliter CONSTANT)
    Q_PROPERTY(QString verticalSpliter MEMBER verticalSpliter CONSTANT)
    Q_PROPERTY(QString breakLayout MEMBER breakLayout CONSTANT)
    Q_PROPERTY(QString Button MEMBER Button CONSTANT)
    Q_PROPERTY(QString button MEMBER button CONSTANT)
    Q_PROPERTY(QString Text MEMBER Text CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString all MEMBER all CONSTANT)
    Q_PROPERTY(QString inverse MEMBER inverse CONSTANT)
    Q_PROPERTY(QString ratio MEMBER ratio CONSTANT)
    Q_PROPERTY(QString proportion MEMBER proportion CONSTANT)
    Q_PROPERTY(QString inverseRatio MEMBER inverseRatio CONSTANT)
    Q_PROPERTY(QString positiveProportion MEMBER positiveProportion CONSTANT)
    Q_PROPERTY(QString amplitude MEMBER amplitude CONSTANT)
    Q_PROPERTY(QString limit MEMBER limit CONSTANT)
    Q_PROPERTY(QString limitAmplitude MEMBER limitAmplitude CONSTANT)
    Q_PROPERTY(QString mode MEMBER mode CONSTANT)
    Q_PROPERTY(QString trigger MEMBER trigger CONSTANT)
    Q_PROPERTY(QString malfunction MEMBER malfunction CONSTANT)
    Q_PROPERTY(QString lowerThan MEMBER lowerThan CONSTANT)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(QString Control MEMBER Control CONSTANT)
    Q_PROPERTY(QString control MEMBER control CONSTANT)
    Q_PROPERTY(QString readD MEMBER readD CONSTANT)
    Q_PROPERTY(QString readRL MEMBER readRL CONSTANT)
    Q_PROPERTY(QString Auto MEMBER Auto CONSTANT)
    Q_PROPERTY(QString pointZD MEMBER pointZD CONSTANT)
    Q_PROPERTY(QString serialPort MEMBER serialPort CONSTANT)
    Q_PROPERTY(QString portName MEMBER portName CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(QString debug MEMBER debug CONSTANT)
    Q_PROPERTY(QString quicken MEMBER quicken CONSTANT)
    Q_PROPERTY(QString up MEMBER up CONSTANT)
    Q_PROPERTY(QString upX MEMBER upX CONSTANT)
    Q_PROPERTY(QString down MEMBER down CONSTANT)
    Q_PROPERTY(QString downX MEMBER downX CONSTANT)
    Q_PROPERTY(QString step MEMBER step CONSTANT)
    Q_PROPERTY(QString stepDB MEMBER stepDB CONSTANT)
    Q_PROPERTY(QString fullSpeed MEMBER fullSpeed CONSTANT)
    Q_PROPERTY(QString forceJump MEMBER forceJump CONSTANT)
    Q_PROPERTY(QString currentDL MEMBER currentDL CONSTANT)
    Q_PROPERTY(QString voltage MEMBER voltage CONSTANT)
    Q_PROPERTY(QString conversion MEMBER conversion CONSTANT)
    Q_PROPERTY(QString isConversion MEMBER isConversion CONSTANT)
    Q_PROPERTY(QString NoF MEMBER NoF CONSTANT)
    Q_PROPERTY(QString YesS MEMBER YesS CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString conversionName MEMBER conversionName CONSTANT)
    Q_PROPERTY(QString temperature MEMBER temperature CONSTANT)
    Q_PROPERTY(QString liquidLevel MEMBER liquidLevel CONSTANT)
    Q_PROPERTY(QString unit MEMBER unit CONSTANT)
    Q_PROPERTY(QString conversionUnit MEMBER conversionUnit CONSTANT)
    Q_PROPERTY(QString formula MEMBER formula CONSTANT)
    Q_PROPERTY(QString conversionFormula MEMBER conversionFormula CONSTANT)
    Q_PROPERTY(QString use MEMBER use CONSTANT)
    Q_PROPERTY(QString variable MEMBER variable CONSTANT)
    Q_PROPERTY(QString useVariable MEMBER useVariable CONSTANT)
    Q_PROPERTY(QString position MEMBER position CONSTANT)
    Q_PROPERTY(QString memoryJY MEMBER memoryJY CONSTANT)
    Q_PROPERTY(QString memoryCCQ MEMBER memoryCCQ CONSTANT)
    Q_PROPERTY(QString positionMemoryJY MEMBER positionMemoryJY CONSTANT)
    Q_PROPERTY(QString location MEMBER location CONSTANT)
    Q_PROPERTY(QString positive MEMBER positive CONSTANT)
    Q_PROPERTY(QString negative MEMBER negative CONSTANT)
    Q_PROPERTY(QString compile MEMBER compile CONSTANT)
    Q_PROPERTY(QString compileDownload MEMBER compileDownload CONSTANT)
    Q_PROPERTY(QString Struct MEMBER Struct CONSTANT)
    Q_PROPERTY(QString resource MEMBER resource CONSTANT)
    Q_PROPERTY(QString refresh MEMBER refresh CONSTANT)
    Q_PROPERTY(QString set MEMBER set CONSTANT)
    Q_PROPERTY(QString wifiName MEMBER wifiName CONSTANT)
    Q_PROPERTY(QString wifiList MEMBER wifiList CONSTANT)
    Q_PROPERTY(QString wifiPassword MEMBER wifiPassword CONSTANT)
    Q_PROPERTY(QString wifiNoCommaOrLineBreak MEMBER wifiNoCommaOrLineBreak CONSTANT)
    Q_PROPERTY(QString noProgramFileYet MEMBER noProgramFileYet CONSTANT)
    Q_PROPERTY(QString router MEMBER router CONSTANT)
    Q_PROPERTY(QString distributionNetwork MEMBER distributionNetwork CONSTANT)
    Q_PROPERTY(QString scene MEMBER scene CONSTANT)
    Q_PROPERTY(QString module MEMBER module CONSTANT)
    Q_PROPERTY(QString Return MEMBER Return CONSTANT)
    Q_PROPERTY(QString wifiConnectRouter MEMBER wifiConnectRouter CONSTANT)
    Q_PROPERTY(QString signalSlot MEMBER signalSlot CONSTANT)
    Q_PROPERTY(QString Size MEMBER Size CONSTANT)
    Q_PROPERTY(QString Radius MEMBER Radius CONSTANT)
    Q_PROPERTY(QString Arc MEMBER Arc CONSTANT)
    Q_PROPERTY(QString Border MEMBER Border CONSTANT)
    Q_PROPERTY(QString ColorPanel MEMBER ColorPanel CONSTANT)
    Q_PROPERTY(QString Press_to_pick_colors MEMBER Press_to_pick_colors CONSTANT)
    Q_PROPERTY(QString Transparent MEMBER Transparent CONSTANT)
    Q_PROPERTY(QString noDeviceYet MEMBER noDeviceYet CONSTANT)

public:
    // The constructor is private, so C++ code comes through here, as the tool bar's caption and
    // the switcher's toggles do. The instance must be made after the translator is installed: a
    // lookup that finds no translation gives back its English source text, and the const members
    // would keep that for the rest of the run. Setting isTr also needs this pointer, since the
    // field is not static, so the installer has to put its translator in place before it comes
    // here to set the flag.
    static Tr* instance();

    // True only while the Chinese translation is installed; written by the
    // translation installer at start-up, before any other thread runs.
    bool isTr = false;

    // Two words shown as one message: run together in Chinese, as the
    // Chinese texts are written; in English with `gap` between them.
    QString joined(const QString& first, const QString& second, const QString& gap = QStringLiteral(" ")) const
    {
        // The flag, not the words themselves, decides the form, and gap is dropped in Chinese even
        // when a caller passes one. With "a", "b" and the default gap, isTr true gives "ab" and
        // false gives "a b"; a gap of ": " makes the English form "a: b". An empty word is not
        // skipped: in English "a" and "" give "a " with the gap left at the end. The first word
        // stays first in both languages, so a phrase that needs another order in one of them wants
        // a field of its own.
        return isTr ? first + second : first + gap + second;
    }

    // "File saved: <path>", or that it failed, as every editor says it.
    QString fileSavedText(const QString& path, bool saved = true) const
    {
        // The caller reports the outcome through saved; no file is looked at here. For the path
        // "a.txt", true gives the fileSaved text followed by ": a.txt", and false puts the
        // fileSaveFailed text before the same ending. The separator is the same in both languages,
        // so joined(), which drops its gap in Chinese, would not do. The brackets matter: + binds
        // tighter than ?:, and without them the path would be added to the failure text only.
        return (saved ? fileSaved : fileSaveFailed) + QStringLiteral(": ") + path;
    }

    // The debug row's captions, at rest (not debugging).
    QStringList debugRowCaptions() const;

    // Adding a word takes a const field here, an initialiser in the constructor and, if QML is to
    // read it, a Q_PROPERTY line. Forgetting the initialiser still compiles, because QString has a
    // default constructor, and the text then shows as empty. Fields are initialised in the order
    // they are declared here, whatever order the initialiser list uses, so a word built out of
    // other words must be declared below them. Being const, a field cannot be assigned later, so a
    // switch to another language takes a restart.
    const QString mirKorvane;
    const QString korVane;
    const QString file;
    const QString type;
    const QString fileType;
    const QString fileSize;
    const QString task;
    const QString taskCX;
    const QString mainTask;
    const QString scanType;
    const QString dater;
    const QString shortcutVariable;
    // This and run are separate entries from stp and rn below. The switcher row's toggles show stp
    // and rn, so a new wording here does not reach them.
    const QString stop;
    const QString run;
    const QString simulate;
    // Said by a control that has no action yet, after its caption.
    const QString notYet;
    // Caption of a switcher row's stop toggle. set_stop() passes it to captionToggle(), which
    // writes it at once if the toggle has its button, and again whenever the toggle reports a new
    // one.
    const QString stp;
    // set_run() hands this to captionToggle() in the same way, but leaves the toggle's colours
    // alone, whereas set_stop() also gives its toggle three colours.
    const QString rn;
    const QString def;
    const QString wrk;
    // The capital is needed: default is a C++ keyword and cannot name a member. Delete, If, Break,
    // Struct, Return and Auto below are in the same position. The Q_PROPERTY line carries the same
    // spelling, and QML names are case-sensitive, so readers there must keep the capital too.
    // Work, just below, is not such a case, since its small-letter form would be a legal name.
    const QString Default;
    const QString Work;
    const QString rnStp;
    const QString runStop;
    const QString password;
    const QString mistake;
    const QString error;
    // A compound with a field of its own, though password and mistake are fields too. Code that
    // wants this phrase can read it directly, with no joined() call and no dependence on isTr.
    // After rewording one of the parts, check the compound's initialiser as well.
    const QString passwordMistake;
    const QString undo;
    const QString redo;
    const QString copy;
    const QString cut;
    const QString paste;
    const QString Delete;
    const QString edit;
    const QString postscript;
    // Inside this class the name hides QObject::connect, because lookup stops at the nearest
    // member of that name. A plain connect(...) in a Tr method would try to call a QString and
    // fail to compile; write QObject::connect(...) there. Other classes are not affected:
    // SwitchTaskItem, for one, still finds the function it inherits from QObject.
    const QString connect;
    const QString success;
    const QString addDevice;
    const QString changePassword;
    const QString connectSuccess;
    const QString digit;
    const QString admin;
    const QString adminPassword;
    const QString initial;
    const QString initialPassword;
    const QString taskPassword;
    const QString exist;
    const QString contain;
    const QString space;
    const QString length;
    const QString isNot;
    const QString online;
    const QString offline;
    const QString firmware;
    // update and upgrade are two entries, and each has a firmware compound below. Nothing but the
    // name tells them apart for the compiler, so a mix-up shows only on screen.
    const QString update;
    const QString upgrade;
    const QString firmwareUpdate;
    const QString firmwareUpgrade;
    const QString device;
    const QString notHave;
    const QString can;
    // Held as one entry, although notHave, device, can and upgrade also exist singly. joined()
    // takes two words and keeps their order, so chaining it over the four would force one word
    // order on both languages.
    const QString notHaveDeviceCanUpgrade;
    const QString package;
    // send, open, close, remove and time are also names of C library or system functions. Within
    // this class the plain name means the string, so a method that wanted the function would have
    // to write ::time, for instance. Code outside reaches the fields through a Tr pointer and has
    // no such clash.
    const QString send;
    const QString successSend;
    const QString checkCode;
    const QString checkCodeError;
    const QString overtime;
    const QString please;
    const QString updateSuccess;
    const QString total;
    const QString open;
    const QString output;
    const QString message;
    const QString messageOutput;
    const QString openFile;
    const QString download;
    const QString stopDownload;
    const QString is;
    const QString calibration;
    const QString time;
    const QString calibrationTime;
    const QString nonEmpty;
    const QString calculation;
    const QString calculate;
    const QString add;
    const QString plus;
    const QString subtract;
    const QString multiply;
    const QString divide;
    const QString remove;
    const QString value;
    const QString confirmToDeleteThisDevice;
    // Only the wording is kept here; nothing in this class measures a length. The number in the
    // name is not a constant that a check could read, so a changed rule means editing the check
    // and the message separately. The same holds for clearPasswordLower6 below.
    const QString imeiLengthIs15;
    const QString clearPasswordLower6;
    const QString Task23isComposedOf;
    const QString Task67isComposedOf;
    // The messages for 21 and 65 each have a second form ending in Ask, four fields in all.
    // Nothing here chooses among them: the caller has to match both the number and the form, and a
    // wrong pick still compiles, since they share one type.
    const QString detectedTask21;
    const QString detectedTask65;
    const QString detectedTask21Ask;
    const QString detectedTask65Ask;
    const QString code;
    const QString pulse;
    const QString revolve;
    const QString speed;
    const QString revolveSpeed;
    const QString revSpeed;
    const QString analog;
    const QString analogL;
    const QString lineNumber;
    const QString center;
    // Shown as the tool bar's caption. set_deviceText() writes it once, when the document hands
    // the label over, and sets up no connection for later changes. Once is enough because the
    // field is const.
    const QString deviceCenter;
    const QString program;
    const QString deviceType;
    const QString wifiDirect;
    const QString noneDonotFillIn;
    const QString backup;
    const QString trashCan;
    const QString pointDevice;
    const QString detectConnection;
    const QString downloadCurrent;
    const QString downloadNonEmpty;
    const QString downloadAll;
    const QString uploadOne;
    const QString uploadTask;
    const QString forceRun;
    const QString monitor;
    const QString format;
    const QString restart;
    const QString delay;
    const QString wait;
    const QString jumpZ;
    const QString loop;
    const QString scan;
    const QString scanQRCode;
    const QString If;
    // timerT and timerM differ by the last letter alone, and the compiler cannot catch one used
    // for the other. Check the text in the constructor before choosing.
    const QString timerT;
    const QString counterC;
    const QString timerM;
    const QString coder;
    const QString A_And;
    const QString H_Or;
    const QString TX_CMD;
    const QString TW_CMD;
    const QString combinedOutputY;
    const QString pulse_CMD;
    const QString taskControl;
    const QString readExternalHardware;
    const QString history;
    const QString emptyLine;
    const QString totalMenu;
    const QString addTask;
    const QString pleaseEnterTheTasksName;
    const QString pleaseEnterThePagesName;
    const QString pageDesigner;
    const QString fileNameNotContains;
    // The trailing underscore makes this a second entry, not another name for the one above. Each
    // has its own Q_PROPERTY, so QML can read both.
    const QString fileNameNotContains_;
    // As with imeiLengthIs15, the limit is part of the wording. If the permitted number of lines
    // changes, this text has to be changed by hand.
    const QString cannotExceed180Line;
    const QString switchInput;
    const QString switchOutput;
    const QString SwitchVar;
    const QString AnalogVar;
    const QString analogInput;
    const QString input;
    const QString warning;
    const QString ok;
    const QString sure;
    const QString cancel;
    const QString willClearProgram;
    const QString firmwareWillClearProgram;
    const QString FormatClearPLC;
    const QString fail;
    const QString search;
    const QString content;
    const QString searchContent;
    const QString close;
    const QString screen;
    const QString screenOpen;
    const QString screenClose;
    const QString doNotPromptAgain;
    const QString debounce;
    const QString debounceTime;
    const QString save;
    const QString saveNow;
    const QString saveAs;
    const QString fileNotOpen;
    // fileSavedText() puts ": " and the path directly after this text or after fileSaveFailed.
    // Neither wording, in either language, should therefore end in a colon or a blank of its own,
    // or the message would show it twice.
    const QString fileSaved;
    const QString fileSaveFailed;
    const QString bit;
    const QString data;
    const QString baudRate;
    const QString dataBit;
    const QString parity;
    const QString parityBit;
    const QString stopBit;
    const QString designer;
    const QString layout;
    const QString horizontal;
    const QString vertical;
    const QString grid;
    const QString spliter;
    const QString row;
    const QString column;
    const QString Break;
    const QString horizontalLayout;
    const QString verticalLayout;
    const QString rowLayout;
    const QString columnLayout;
    const QString gridLayout;
    const QString horizontalSpliter;
    const QString verticalSpliter;
    const QString breakLayout;
    // Button and button are two entries that differ only in the first letter, as are Text and
    // text, and Control and control further down. C++ and QML both tell them apart by case, so a
    // slip in the capital selects the other text without an error.
    const QString Button;
    const QString button;
    const QString Text;
    const QString text;
    const QString path;
    const QString all;
    const QString inverse;
    const QString ratio;
    const QString proportion;
    const QString inverseRatio;
    const QString positiveProportion;
    const QString amplitude;
    const QString limit;
    const QString limitAmplitude;
    const QString mode;
    const QString trigger;
    const QString malfunction;
    const QString lowerThan;
    // A word for use in captions, not the program's version number. The tool bar's version label
    // takes its text from the static ToolBarDeviceCenter::version, so raising the number is done
    // there and leaves this entry alone.
    const QString version;
    const QString Control;
    const QString control;
    const QString readD;
    const QString readRL;
    const QString Auto;
    const QString pointZD;
    const QString serialPort;
    const QString portName;
    const QString address;
    const QString debug;
    const QString quicken;
    const QString up;
    const QString upX;
    const QString down;
    const QString downX;
    const QString step;
    const QString stepDB;
    const QString fullSpeed;
    const QString forceJump;
    const QString currentDL;
    const QString voltage;
    const QString conversion;
    const QString isConversion;
    const QString NoF;
    const QString YesS;
    const QString name;
    const QString conversionName;
    const QString temperature;
    const QString liquidLevel;
    const QString unit;
    const QString conversionUnit;
    const QString formula;
    const QString conversionFormula;
    const QString use;
    const QString variable;
    const QString useVariable;
    const QString position;
    const QString memoryJY;
    const QString memoryCCQ;
    const QString positionMemoryJY;
    const QString location;
    const QString positive;
    const QString negative;
    const QString compile;
    const QString compileDownload;
    const QString Struct;
    const QString resource;
    const QString refresh;
    const QString set;
    const QString wifiName;
    const QString wifiList;
    const QString wifiPassword;
    // A message, not a filter: the caller has to test the entered text itself and then show this.
    const QString wifiNoCommaOrLineBreak;
    const QString noProgramFileYet;
    const QString router;
    const QString distributionNetwork;
    const QString scene;
    const QString module;
    const QString Return;
    const QString wifiConnectRouter;
    const QString signalSlot;
    const QString Size;
    const QString Radius;
    const QString Arc;
    const QString Border;
    const QString ColorPanel;
    const QString Press_to_pick_colors;
    // A translated caption, so it depends on the language in force. Do not pass it on as a colour
    // name; code that needs the colour itself should use a constant such as Qt::transparent.
    const QString Transparent;
    // %1: the broker's address.
    const QString loopbackBrokerWarning;
    const QString brokerNotIpv4;
    // Readable from QML again: its Q_PROPERTY closes the list above, directly after the one for
    // Transparent. The property list and the field list therefore do not match line for line here.
    const QString noDeviceYet;

private:
    // Private and without a parent parameter: neither other classes nor the QML engine can make a
    // second table, so QML has to be given the existing object. The const fields get their values
    // before the body runs, and the body could not assign them. isTr starts from its own default
    // of false, so until the installer sets it, joined() writes the English form with a gap even
    // if the words themselves came out in Chinese.
    Tr();
};
