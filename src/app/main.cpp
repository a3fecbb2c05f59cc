/*
 * Program entry: hands the arguments to runApplication and returns its exit code.
 */
#include "app/application.h"

int main(int argc, char **argv)
{
    return brevanta::runApplication(argc, argv);
}
