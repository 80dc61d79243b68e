// Catalogue tables of the QML factory: which import lines and which default
// body each type code gets. One entry per line.
#include "Ui.h"

#include <O_OGlobal.h>

#include <QMetaEnum>

#include <algorithm>
#include <iterator>

namespace {

const QByteArray controlsImport = "import QtQuick.Controls 2.15\n";
const QByteArray layoutsImport = "import QtQuick.Layouts 1.15\n";
const QByteArray quickImport = "import QtQuick 2.15\n";

const int controlsTypes[] = {
    Ui::Button,
    Ui::ComboBox,
    Ui::Dialog,
    Ui::GroupBox,
    Ui::ItemDelegate,
    Ui::Menu,
    Ui::MenuItem,
    Ui::Page,
    Ui::ProgressBar,
    Ui::RadioButton,
    Ui::ScrollBar,
    Ui::Slider,
    Ui::TabBar,
    Ui::TabButton,
    Ui::TextArea,
};

const int layoutsTypes[] = {
    Ui::ColumnLayout,
    Ui::Layout,
    Ui::RowLayout,
    Ui::StackLayout,
};

const int quickTypes[] = {
    Ui::Item,
    Ui::ListView,
    Ui::Rectangle,
    Ui::Text,
    Ui::TextEdit,
};

// Types whose child text names the delegate; the delegate gets the row's
// model object through its modelItem property.
const int delegateTypes[] = {
    Ui::ListView,
    Ui::O_OTable,
    Ui::O_OTableBasic,
    Ui::O_OTableHeader,
};

template <std::size_t N>
bool isIn(const int (&table)[N], int type)
{
    return std::find(std::begin(table), std::end(table), type) != std::end(table);
}

QMetaEnum catalogue()
{
    return QMetaEnum::fromType<Ui::QtUi>();
}

} // namespace

QByteArray Ui::getImport(int type)
{
    if (isIn(controlsTypes, type))
        return controlsImport;
    if (isIn(layoutsTypes, type))
        return layoutsImport;
    if (isIn(quickTypes, type))
        return quickImport;
    if (type == SplitView)
        return controlsImport + quickImport;
    // Unknow and Last name no type, so nothing can be imported for them.
    if (type <= Unknow || type >= Last)
        return QByteArray();
    const QString name = enumStrQtUi(type);
    return "import " + name.toUtf8() + " 1.0\n";
}

QByteArray Ui::getImport(int type, const QByteArray& child)
{
    QByteArray import = getImport(type);
    if (!child.isEmpty())
        import += "import " + child + " 1.0\n";
    return import;
}

QByteArray Ui::getBody(int type, const QByteArray& child)
{
    const QByteArray name = enumStrQtUi(type).toUtf8();
    O_ODEBUG << "enumText==3==" << name;
    if (isIn(delegateTypes, type) && !child.isEmpty())
        return name + "{\ndelegate:" + child + "{\nmodelItem: model\n}\n}";
    if (type == SplitView && !child.isEmpty())
        return name + "{\n" + child + "\n}";
    if (type == Text)
        return name + "{text:'Text'\n}";
    return name + "{\n}";
}

QString Ui::enumStrQtUi(int type)
{
    return QString::fromLatin1(catalogue().valueToKey(type));
}

int Ui::enumIntQtUi(const QString& name)
{
    // keyToValue would also accept a scope-qualified name ("UiQtUi::Button").
    if (name.isEmpty() || name.contains(QLatin1Char(':')))
        return -1;
    bool ok = false;
    const int value = catalogue().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? value : -1;
}
