#pragma once
// The framework's runtime exceptions. Every failure the layer raises is one of these
// kinds, so that the program's handlers can name it (GlobalModule::GetError).

#include <QString>
#include <exception>
#include <string>

namespace platform {

class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = {}, int errorNumber = 0)
        : mMessage(std::move(message)), mErrorNumber(errorNumber), mWhat(mMessage.toStdString()) {}
    const char* what() const noexcept override { return mWhat.c_str(); }
    const QString& Message() const { return mMessage; }
    int ErrorNumber() const { return mErrorNumber; }
    // The class name, as the framework would report it.
    virtual QString ClassName() const { return QStringLiteral("RuntimeException"); }

private:
    QString mMessage;
    int mErrorNumber;
    std::string mWhat;
};

#define ZB_RUNTIME_EXCEPTION(Name)                                                   \
    class Name : public RuntimeException {                                           \
    public:                                                                          \
        using RuntimeException::RuntimeException;                                    \
        QString ClassName() const override { return QStringLiteral(#Name); }         \
    };

ZB_RUNTIME_EXCEPTION(FunctionNotFoundException)
ZB_RUNTIME_EXCEPTION(IllegalCastException)
ZB_RUNTIME_EXCEPTION(InvalidParentException)
ZB_RUNTIME_EXCEPTION(KeyNotFoundException)
ZB_RUNTIME_EXCEPTION(NilObjectException)
ZB_RUNTIME_EXCEPTION(OLEException)
ZB_RUNTIME_EXCEPTION(OutOfBoundsException)
ZB_RUNTIME_EXCEPTION(OutOfMemoryException)
ZB_RUNTIME_EXCEPTION(TypeMismatchException)
ZB_RUNTIME_EXCEPTION(RegistryAccessErrorException)
ZB_RUNTIME_EXCEPTION(ShellNotRunningException)
ZB_RUNTIME_EXCEPTION(StackOverflowException)
ZB_RUNTIME_EXCEPTION(ThreadAlreadyRunningException)
ZB_RUNTIME_EXCEPTION(UnsupportedFormatException)
ZB_RUNTIME_EXCEPTION(IOException)
ZB_RUNTIME_EXCEPTION(XMLException)   // ErrorNumber: the line; Message: the node
ZB_RUNTIME_EXCEPTION(RegExException)
ZB_RUNTIME_EXCEPTION(ShellNotAvailableException)
ZB_RUNTIME_EXCEPTION(EndException)
ZB_RUNTIME_EXCEPTION(NoOpenTransportException)
ZB_RUNTIME_EXCEPTION(ScriptException)   // the script engine's errors

class ScriptAlreadyRunningException : public ScriptException {
public:
    using ScriptException::ScriptException;
    QString ClassName() const override { return QStringLiteral("ScriptAlreadyRunningException"); }
};

#undef ZB_RUNTIME_EXCEPTION

// Thrown by the layer to end the program through the quit sequence; never reported.
class QuitSignal {};

// Converts whatever was thrown (the current exception) into one of the kinds above,
// so that standard exceptions are reported as the framework's: out_of_range as
// out-of-bounds, bad_alloc as out-of-memory, anything else as the unknown kind.
// Must be called inside a catch block.
std::exception_ptr CurrentAsRuntimeException();

// Runs body; a failure escaping it (standard exceptions counted as their kinds) is handed to
// onFailure as a RuntimeException. The quit signal passes through.
template <typename Body, typename OnFailure>
void Guarded(Body&& body, OnFailure&& onFailure)
{
    try {
        body();
    } catch (const QuitSignal&) {
        throw;
    } catch (...) {
        try {
            std::rethrow_exception(CurrentAsRuntimeException());
        } catch (const RuntimeException& e) {
            onFailure(e);
        }
    }
}

}  // namespace platform
