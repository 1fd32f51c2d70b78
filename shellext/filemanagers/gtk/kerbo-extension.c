// The extension module of Nautilus, Nemo and Caja: their extension interfaces are one design
// under three names, so one source serves them, built once per host (KERBO_HOST_NAUTILUS,
// KERBO_HOST_NEMO or KERBO_HOST_CAJA). Each puts the "Lumvane Kerbo" submenu into the context
// menu of files and folders.
#include "kerbo-items.h"

#if defined(KERBO_HOST_NAUTILUS)
#include <nautilus-extension.h>
#define HOST_PREFIX "KerboNautilus"
// Pastes the host's function prefix on: HOST(menu_new) becomes nautilus_menu_new here, and
// nemo_menu_new or caja_menu_new in the other builds.
#define HOST(name) nautilus_##name
#define HOST_TYPE_MENU_PROVIDER NAUTILUS_TYPE_MENU_PROVIDER
typedef NautilusMenuProviderInterface HostMenuProviderIface;
typedef NautilusMenuProvider HostMenuProvider;
typedef NautilusFileInfo HostFileInfo;
#elif defined(KERBO_HOST_NEMO)
#include <libnemo-extension/nemo-extension-types.h>
#include <libnemo-extension/nemo-file-info.h>
#include <libnemo-extension/nemo-menu-provider.h>
#define HOST_PREFIX "KerboNemo"
#define HOST(name) nemo_##name
#define HOST_TYPE_MENU_PROVIDER NEMO_TYPE_MENU_PROVIDER
// Selects the get_file_items signature with a window parameter, which the Nautilus build goes
// without.
#define HOST_FILE_ITEMS_HAVE_WINDOW 1
typedef NemoMenuProviderIface HostMenuProviderIface;
typedef NemoMenuProvider HostMenuProvider;
typedef NemoFileInfo HostFileInfo;
#elif defined(KERBO_HOST_CAJA)
#include <libcaja-extension/caja-extension-types.h>
#include <libcaja-extension/caja-file-info.h>
#include <libcaja-extension/caja-menu-provider.h>
#define HOST_PREFIX "KerboCaja"
#define HOST(name) caja_##name
#define HOST_TYPE_MENU_PROVIDER CAJA_TYPE_MENU_PROVIDER
#define HOST_FILE_ITEMS_HAVE_WINDOW 1
typedef CajaMenuProviderIface HostMenuProviderIface;
typedef CajaMenuProvider HostMenuProvider;
typedef CajaFileInfo HostFileInfo;
#else
#error "KERBO_HOST_NAUTILUS, KERBO_HOST_NEMO or KERBO_HOST_CAJA must be defined"
#endif

// GObject requires the parent instance to be the first member, and the parent class likewise in
// the class structure.
typedef struct {
    GObject parent;
} KerboExtension;
typedef struct {
    GObjectClass parent_class;
} KerboExtensionClass;

// Static because module_list_types hands the host a pointer to this array, not a copy. It is
// filled in by module_initialize.
static GType kerbo_types[1];

// This and the next three functions hide the host's own types behind gpointer, so that they fit
// the one KerboHostMenus table whichever host is built.
static gpointer new_item(const char* name, const char* label, const char* tip, const char* icon)
{
    return HOST(menu_item_new)(name, label, tip, icon);
}

static gpointer new_menu(void)
{
    return HOST(menu_new)();
}

static void append_item(gpointer menu, gpointer item)
{
    HOST(menu_append_item)(menu, item);
}

static void set_submenu(gpointer item, gpointer menu)
{
    HOST(menu_item_set_submenu)(item, menu);
}

// The initializer is positional: its order must follow the fields of KerboHostMenus.
static const KerboHostMenus host_menus = {HOST_PREFIX, new_item, new_menu, append_item, set_submenu};

// Builds the menu for a selection and returns it as a list of one item, or NULL, which is GLib's
// empty list, when there is nothing to show.
static GList* file_items(GList* files)
{
    GPtrArray* paths = kerbo_paths_new();
    gboolean local = TRUE;
    // Stops at the first item that kerbo_paths_add_location turns down; the whole selection then
    // gets no submenu.
    for (GList* file = files; file && local; file = file->next) {
        GFile* location = HOST(file_info_get_location)((HostFileInfo*)file->data);
        local = kerbo_paths_add_location(paths, location);
        g_clear_object(&location);
    }
    KerboMenu* menu = local ? kerbo_menu_new(paths) : NULL;
    g_ptr_array_unref(paths);
    // The menu is NULL here after a rejected item, so kerbo_menu_build has to accept NULL.
    gpointer top = kerbo_menu_build(menu, &host_menus);
    // Gives up only this function's reference: whatever the built items still need of the menu
    // must be kept alive by a reference of their own.
    if (menu)
        kerbo_menu_unref(menu);
    return top ? g_list_append(NULL, top) : NULL;
}

#ifdef HOST_FILE_ITEMS_HAVE_WINDOW
static GList* get_file_items(HostMenuProvider* provider, GtkWidget* window, GList* files)
{
    (void)provider;
    (void)window;
    return file_items(files);
}
#else
// Same name as the variant above, so the interface set-up below serves either signature.
static GList* get_file_items(HostMenuProvider* provider, GList* files)
{
    (void)provider;
    return file_items(files);
}
#endif

static void kerbo_extension_menu_provider_init(HostMenuProviderIface* iface)
{
    iface->get_file_items = get_file_items;
}

// A dynamic type belongs to the loaded module. The macro also defines
// kerbo_extension_register_type and kerbo_extension_get_type, both used in module_initialize.
G_DEFINE_DYNAMIC_TYPE_EXTENDED(KerboExtension, kerbo_extension, G_TYPE_OBJECT, 0,
                               G_IMPLEMENT_INTERFACE_DYNAMIC(HOST_TYPE_MENU_PROVIDER,
                                                             kerbo_extension_menu_provider_init))

static void kerbo_extension_class_init(KerboExtensionClass* klass)
{
    (void)klass;
}

// Empty, but the dynamic type macro refers to it, so it cannot be removed.
static void kerbo_extension_class_finalize(KerboExtensionClass* klass)
{
    (void)klass;
}

static void kerbo_extension_init(KerboExtension* self)
{
    (void)self;
}

G_MODULE_EXPORT void HOST(module_initialize)(GTypeModule* module)
{
    // Registration must come first: until then kerbo_extension_get_type has no type number to
    // return.
    kerbo_extension_register_type(module);
    kerbo_types[0] = kerbo_extension_get_type();
}

G_MODULE_EXPORT void HOST(module_shutdown)(void) {}

G_MODULE_EXPORT void HOST(module_list_types)(const GType** types, int* n_types)
{
    *types = kerbo_types;
    *n_types = G_N_ELEMENTS(kerbo_types);
}
