// quorvella: the study aid's entry point.

#include "app/start_up.h"
#include "core/process_end.h"

int main(int argc, char** argv) {
    quorvella::endProcess(quorvella::runQuorvella(argc, argv));
}
