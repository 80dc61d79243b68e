#pragma once
// Shared fixtures of the test executables.

#include <QString>

namespace TestSupport {
// The source tree, for tests that read fixture files of the repository.
QString sourceDir();
}
