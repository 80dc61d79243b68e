#pragma once

#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "O_OPlcPasswordModel.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

#include <QTest>

#include <memory>

// The one older data object of a test, on a settings store in a temporary
// documents folder, past its start-up numbering steps (ending on 67).
struct LegacyDataRig
{
    TempDocuments home;
    std::unique_ptr<O_ODataAdmin> data;
    std::unique_ptr<O_OPlcPasswordModel> passwords;

    bool start()
    {
        if (!home.isValid())
            return false;
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        O_OMySql2::instance()->init();
        O_ODataAdmin::startUpSteps = {0, 0, 0, 0};
        data = std::make_unique<O_ODataAdmin>();
        passwords = std::make_unique<O_OPlcPasswordModel>();
        data->set_plcPasswordModel(passwords.get());
        return QTest::qWaitFor([this] { return data->taskType == 67; }) && (QTest::qWait(0), true);
    }
};
