#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets a variable for the test's own process until it goes out of scope.
class TVariable {
public:
    TVariable(const char* name, const QByteArray& value, bool set = true)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~TVariable() {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TVariable(const TVariable&) = delete;
    TVariable& operator=(const TVariable&) = delete;

private:
    const char* FName;
    bool FWasSet;
    QByteArray FOld;
};
