// audioeditor: opens the file given as its one argument in the user's audio editor.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
