#pragma once
// The sweep's tests share one fixture: their sessions in memory where the machine has it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>

namespace sans_perte {

class SansPerte : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    // The sessions commit at almost every gesture: in memory, where the machine has it, they do not wait on
    // the disk.
    tmpdir_ = qgetenv("TMPDIR");
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
  }
  static void TearDownTestSuite() {
    if (tmpdir_.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpdir_);
  }
  static inline QByteArray tmpdir_;
};

}  // namespace sans_perte
