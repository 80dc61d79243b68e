#pragma once
// An English program file as the Chinese UI frames it: title, task word,
// headers, End rows, menu heading and page titles (padded with a blank on
// each side), run/stop words. Details,
// notes and the settings' own lines are left as they are.

#include <QList>
#include <QPair>
#include <QString>

namespace TestSupport {

inline QString chineseFramedProgram(QString text)
{
    const QList<QPair<QString, QString>> words{
            {"Simple PLC All-in-one Machine Programming\nTask\n", "简易PLC一体机编程\n程序\n"},
            {"(ScanType)", "(扫描型)"},
            {"(Dater)", "(定日历)"},
            {"(ShortcutVariable)", "(快捷变量)"},
            {"      Run\n", "      启动\n"},
            {"      Stop\n", "      停止\n"},
            {")Run\n", ")启动\n"},
            {")Stop\n", ")停止\n"},
            {"\tEND\tEND----------------\t", "\t结束\t结束----------------\t"},
            {"\nTotal Menu:\n", "\n 总菜单 :\n"},
            {"\nTask Run Or Stop by default\n", "\n 程序默认启停 \n"},
            {"\nSystem Settings\n", "\n 系统设置 \n"},
            {"\nCommunication Settings\n", "\n 通信设置 \n"},
            {"\nAnalog & temperature setting\n", "\n 模拟量&温度设置 \n"},
            {"\nPulse output setting\n", "\n 脉冲输出设置 \n"},
            {"\tRun\n", "\t启动\n"},
            {"\tStop\n", "\t停止\n"},
            {"\nTask:", "\n程序:"},
            {"\n\tTask:", "\n\t程序:"},
    };
    for (const auto& w : words)
        text.replace(w.first, w.second);
    return text;
}

} // namespace TestSupport
