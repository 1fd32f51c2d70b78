#include "kerbo-items.h"

#include <gio/gio.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

enum {
    fields_per_item = 5,
    // A right click must not freeze the file manager: a program that does not answer by then
    // is ended and the menu left out.
    answer_timeout_ms = 3000,
    max_answer_bytes = 16 << 20,
};

struct KerboMenu {
    GPtrArray* paths;  // the selection, owned
    GByteArray* answer;
    GArray* items;  // KerboItem whose fields point into answer; [0] is the submenu
};

static const char* kerboext_program(void)
{
    // The build tree's program, for running the extensions from a build.
    const char* program = g_getenv("KERBO_KERBOEXT");
    return program && *program ? program : KERBO_KERBOEXT_PATH;
}

static char** command_line(const char* command, const char* number, GPtrArray* paths)
{
    GPtrArray* argv = g_ptr_array_new();
    g_ptr_array_add(argv, g_strdup(kerboext_program()));
    g_ptr_array_add(argv, g_strdup(command));
    if (number)
        g_ptr_array_add(argv, g_strdup(number));
    g_ptr_array_add(argv, g_strdup("--"));
    for (guint i = 0; i < paths->len; ++i)
        g_ptr_array_add(argv, g_strdup(g_ptr_array_index(paths, i)));
    g_ptr_array_add(argv, NULL);
    return (char**)g_ptr_array_free(argv, FALSE);
}

// Reads the child's answer until it closes its output, the deadline passes or it says too much.
static gboolean read_answer(int fd, GByteArray* answer)
{
    const gint64 deadline = g_get_monotonic_time() + answer_timeout_ms * G_GINT64_CONSTANT(1000);
    guint8 buffer[4096];
    for (;;) {
        const gint64 left_ms = (deadline - g_get_monotonic_time()) / 1000;
        if (left_ms <= 0)
            return FALSE;
        struct pollfd ready = {fd, POLLIN, 0};
        const int polled = poll(&ready, 1, (int)left_ms);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return FALSE;
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FALSE;
        if (count == 0)
            return TRUE;
        if (answer->len + (guint)count > max_answer_bytes)
            return FALSE;
        g_byte_array_append(answer, buffer, (guint)count);
    }
}

static gboolean run_items(GPtrArray* paths, GByteArray* answer)
{
    char** argv = command_line("--items", NULL, paths);
    GPid pid = 0;
    int output = -1;
    const GSpawnFlags flags = G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_CLOEXEC_PIPES;
    const gboolean started =
        g_spawn_async_with_pipes(NULL, argv, NULL, flags, NULL, NULL, &pid, NULL, &output, NULL, NULL);
    g_strfreev(argv);
    if (!started)
        return FALSE;
    const gboolean whole = read_answer(output, answer);
    close(output);
    if (!whole)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    g_spawn_close_pid(pid);
    return whole && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Splits the answer into records of five fields; FALSE unless it is the submenu and at least
// one item, each field closed by its zero byte.
static gboolean parse_answer(KerboMenu* menu)
{
    GByteArray* answer = menu->answer;
    if (answer->len == 0 || answer->data[answer->len - 1] != '\0')
        return FALSE;
    GPtrArray* fields = g_ptr_array_new();
    for (guint start = 0; start < answer->len;) {
        char* field = (char*)answer->data + start;
        g_ptr_array_add(fields, field);
        start += (guint)strlen(field) + 1;
    }
    const gboolean valid = fields->len % fields_per_item == 0 && fields->len >= 2 * fields_per_item;
    for (guint i = 0; valid && i < fields->len; i += fields_per_item) {
        char** record = (char**)fields->pdata + i;
        const KerboItem item = {record[0], record[1], record[2], record[3], record[4]};
        g_array_append_val(menu->items, item);
    }
    g_ptr_array_free(fields, TRUE);
    return valid;
}

static void kerbo_menu_clear(KerboMenu* menu)
{
    g_ptr_array_unref(menu->paths);
    g_byte_array_unref(menu->answer);
    g_array_unref(menu->items);
}

KerboMenu* kerbo_menu_new(GPtrArray* paths)
{
    if (!paths || paths->len == 0)
        return NULL;
    KerboMenu* menu = g_atomic_rc_box_new0(KerboMenu);
    menu->paths = g_ptr_array_ref(paths);
    menu->answer = g_byte_array_new();
    menu->items = g_array_new(FALSE, TRUE, sizeof(KerboItem));
    if (!run_items(paths, menu->answer) || !parse_answer(menu)) {
        kerbo_menu_unref(menu);
        return NULL;
    }
    return menu;
}

KerboMenu* kerbo_menu_ref(KerboMenu* menu)
{
    return g_atomic_rc_box_acquire(menu);
}

void kerbo_menu_unref(KerboMenu* menu)
{
    g_atomic_rc_box_release_full(menu, (GDestroyNotify)kerbo_menu_clear);
}

const KerboItem* kerbo_menu_title(const KerboMenu* menu)
{
    return &g_array_index(menu->items, KerboItem, 0);
}

guint kerbo_menu_count(const KerboMenu* menu)
{
    return menu->items->len - 1;
}

const KerboItem* kerbo_menu_item(const KerboMenu* menu, guint index)
{
    return index < kerbo_menu_count(menu) ? &g_array_index(menu->items, KerboItem, index + 1) : NULL;
}

gboolean kerbo_menu_invoke(const KerboMenu* menu, guint index)
{
    const KerboItem* item = kerbo_menu_item(menu, index);
    if (!item)
        return FALSE;
    char** argv = command_line("--invoke", item->number, menu->paths);
    const GSpawnFlags flags = G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL;
    const gboolean started = g_spawn_async(NULL, argv, NULL, flags, NULL, NULL, NULL, NULL);
    g_strfreev(argv);
    return started;
}

GPtrArray* kerbo_paths_new(void)
{
    return g_ptr_array_new_with_free_func(g_free);
}

gboolean kerbo_paths_add_location(GPtrArray* paths, GFile* location)
{
    char* path = location ? g_file_get_path(location) : NULL;
    if (!path)
        return FALSE;
    g_ptr_array_add(paths, path);
    return TRUE;
}

typedef struct {
    KerboMenu* menu;
    guint index;
} KerboChoice;

static void choice_free(gpointer data, GClosure* closure)
{
    (void)closure;
    KerboChoice* choice = data;
    kerbo_menu_unref(choice->menu);
    g_free(choice);
}

static void choice_activated(gpointer item, gpointer data)
{
    (void)item;
    const KerboChoice* choice = data;
    kerbo_menu_invoke(choice->menu, choice->index);
}

static const char* icon_or_null(const char* icon)
{
    return icon && *icon ? icon : NULL;
}

gpointer kerbo_menu_build(KerboMenu* menu, const KerboHostMenus* host)
{
    if (!menu)
        return NULL;
    const KerboItem* title = kerbo_menu_title(menu);
    char* name = g_strdup_printf("%s::lumvane-kerbo", host->name_prefix);
    gpointer top = host->new_item(name, title->text, title->help, icon_or_null(title->icon));
    g_free(name);
    gpointer submenu = host->new_menu();
    for (guint i = 0; i < kerbo_menu_count(menu); ++i) {
        const KerboItem* item = kerbo_menu_item(menu, i);
        name = g_strdup_printf("%s::lumvane-kerbo-%s", host->name_prefix, item->number);
        gpointer entry = host->new_item(name, item->text, item->help, icon_or_null(item->icon));
        g_free(name);
        KerboChoice* choice = g_new0(KerboChoice, 1);
        choice->menu = kerbo_menu_ref(menu);
        choice->index = i;
        g_signal_connect_data(entry, "activate", G_CALLBACK(choice_activated), choice, choice_free, 0);
        host->append_item(submenu, entry);
        g_object_unref(entry);
    }
    host->set_submenu(top, submenu);
    g_object_unref(submenu);
    return top;
}
