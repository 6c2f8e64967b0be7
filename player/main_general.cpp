/*
 * Starts the player as the general edition, returning its result.
 */
#include "player/session/player_main.h"

int main(int argc, char** argv) {
    return tarvo::player::player_main(tarvo::player::Edition::general, argc, argv);
}
