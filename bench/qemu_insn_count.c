/* A qemu user-mode plugin that counts the guest instructions the main
 * thread executes (SDL's audio thread mixes in real time and would make the
 * count depend on the host's speed) and prints the total at exit:
 *
 *   qemu-arm -plugin ./libqemu_insn_count.so -d plugin ./program
 *   -> "main_thread_instructions: N" on the standard error stream
 *
 * Only the few entry points it uses are declared, as qemu's plugin
 * interface (version 1, qemu 7) defines them; qemu itself provides them. */
#include <inttypes.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS = 0 };

typedef void (*tb_translated_cb)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
typedef void (*tb_executed_cb)(unsigned int vcpu_index, void *userdata);
typedef void (*exit_cb)(qemu_plugin_id_t id, void *userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, tb_translated_cb cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *tb, tb_executed_cb cb,
                                          enum qemu_plugin_cb_flags flags, void *userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, exit_cb cb, void *userdata);
void qemu_plugin_outs(const char *string);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

/* In user mode every guest thread is a vcpu; the program's first is 0. */
static uint64_t main_thread_instructions;

static void block_executed(unsigned int vcpu_index, void *instructions)
{
    if (vcpu_index == 0) {
        main_thread_instructions += (uintptr_t)instructions;
    }
}

static void block_translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb)
{
    (void)id;
    qemu_plugin_register_vcpu_tb_exec_cb(tb, block_executed, QEMU_PLUGIN_CB_NO_REGS,
                                         (void *)(uintptr_t)qemu_plugin_tb_n_insns(tb));
}

static void program_exited(qemu_plugin_id_t id, void *userdata)
{
    char line[64];
    (void)id;
    (void)userdata;
    snprintf(line, sizeof line, "main_thread_instructions: %" PRIu64 "\n", main_thread_instructions);
    qemu_plugin_outs(line);
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const struct qemu_info_t *info,
                                                               int argc, char **argv)
{
    (void)info;
    (void)argc;
    (void)argv;
    qemu_plugin_register_vcpu_tb_trans_cb(id, block_translated);
    qemu_plugin_register_atexit_cb(id, program_exited, NULL);
    return 0;
}
