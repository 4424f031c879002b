#pragma once
// Runs the chlorvex-cli program built beside the tests and collects what it
// printed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace cli_test {

struct CliRun {
    int code = -1;
    QByteArray out, err;
};

// args as given; stdoutFile, when not empty, receives standard output
// instead of the pipe (a file, or a device such as /dev/full).
inline CliRun RunCli(const QStringList& args, const QString& stdoutFile = {},
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(CHLORVEX_CLI_PROGRAM), args);
    CliRun r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(300000)) {
        ADD_FAILURE() << "chlorvex-cli did not run to its end";
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace cli_test
