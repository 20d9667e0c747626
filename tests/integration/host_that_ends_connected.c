/* A host that ends without Disconnect or Close, the way a careless program
 * does: argv[1] says how it leaves the library.
 *   connect   Connect, then return from main
 *   open      TQR7300_CAN_Open on argv[2], then exit()
 *   waiter    Connect, leave a thread blocked in Receive_block, return
 * Exit status 0 once main is done; 3 when the library refused to connect. */
#include "can_library.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void* WaitForever(void* unused) {
    CANMessage message;
    (void)unused;
    TQR7300_CAN_Receive_block(&message);
    return NULL;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (strcmp(argv[1], "open") == 0) {
        TQR7300_CAN_Adapter* adapter = NULL;
        if (argc < 3 || TQR7300_CAN_Open(argv[2], &adapter) != TQR7300_CAN_OK) return 3;
        exit(0);
    }
    if (TQR7300_CAN_Connect() != TQR7300_CAN_OK) return 3;
    if (strcmp(argv[1], "waiter") == 0) {
        /* Detached, as a host that never means to join its reader leaves it:
           the thread is still waiting when main returns. */
        pthread_t thread;
        if (pthread_create(&thread, NULL, &WaitForever, NULL) != 0) return 4;
        pthread_detach(thread);
    }
    return 0;
}
