// DORuz.uvu, the reminder helper. It holds the "razer" lock for as long as it runs.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
