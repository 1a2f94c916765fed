// tornavik-monkey N [SEED]: N random learner inputs over the whole program, headless.
// Exit status 0 when every check held, 1 on a failure (its script is printed), 2 on a
// usage error.
#include "testing/monkey/monkey.h"

int main(int argc, char** argv) {
    tornavik::monkey::Options options;
    options.shorten = true;
    return tornavik::monkey::main(argc, argv, options, "tornavik-monkey", "./dev scenario -");
}
