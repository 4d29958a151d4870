/* A Weston module for the Wayland desktop tests: what only the compositor can do there,
 * since Wayland lets no client see or close another client's window. Weston loads it
 * with --modules; it reads commands, one a line, from the FIFO named by
 * MMTIMER_WESTON_CONTROL:
 *
 *   list <file>     writes each mapped toplevel, "<width>x<height> <title>" a line, to
 *                   <file> (whole or not at all: written beside it, then renamed)
 *   close <title>   asks each toplevel with this title to close (xdg_toplevel.close),
 *                   as its close button on a desktop that draws the frames would
 *
 * Weston's own test module does such things too, but Debian does not ship it. */

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <weston.h>

struct control {
	struct weston_compositor *compositor;
	int fd;
	struct wl_event_source *source;
	struct wl_listener destroy_listener;
	char line[4096];
	size_t length;
};

typedef void (*toplevel_fn)(struct weston_desktop_surface *toplevel, void *data);

/* Mapped views in the layers that are shown, each toplevel once (a view is its
 * toplevel's only one under the desktop shell; popups have no title and are skipped). */
static void
for_each_toplevel(struct weston_compositor *compositor, toplevel_fn fn, void *data)
{
	struct weston_layer *layer;
	struct weston_view *view;

	wl_list_for_each(layer, &compositor->layer_list, link) {
		wl_list_for_each(view, &layer->view_list.link, layer_link.link) {
			struct weston_desktop_surface *toplevel;

			if (!weston_view_is_mapped(view) ||
			    !weston_surface_is_desktop_surface(view->surface))
				continue;
			toplevel = weston_surface_get_desktop_surface(view->surface);
			if (weston_desktop_surface_get_title(toplevel))
				fn(toplevel, data);
		}
	}
}

static void
print_toplevel(struct weston_desktop_surface *toplevel, void *data)
{
	struct weston_geometry geometry = weston_desktop_surface_get_geometry(toplevel);

	fprintf(data, "%dx%d %s\n", geometry.width, geometry.height,
		weston_desktop_surface_get_title(toplevel));
}

static void
list_toplevels(struct control *control, const char *path)
{
	char partial[4200];
	FILE *file;

	snprintf(partial, sizeof partial, "%s.partial", path);
	file = fopen(partial, "w");
	if (!file) {
		weston_log("weston-control: cannot write %s: %s\n", partial, strerror(errno));
		return;
	}
	for_each_toplevel(control->compositor, print_toplevel, file);
	if (fclose(file) != 0 || rename(partial, path) != 0)
		weston_log("weston-control: cannot write %s: %s\n", path, strerror(errno));
}

static void
close_if_titled(struct weston_desktop_surface *toplevel, void *data)
{
	if (strcmp(weston_desktop_surface_get_title(toplevel), data) == 0)
		weston_desktop_surface_close(toplevel);
}

static void
run_command(struct control *control, char *command)
{
	if (strncmp(command, "list ", 5) == 0)
		list_toplevels(control, command + 5);
	else if (strncmp(command, "close ", 6) == 0)
		for_each_toplevel(control->compositor, close_if_titled, command + 6);
	else
		weston_log("weston-control: unknown command: %s\n", command);
}

static int
on_readable(int fd, uint32_t mask, void *data)
{
	struct control *control = data;
	ssize_t count;
	char *end;

	(void)mask;
	count = read(fd, control->line + control->length,
		     sizeof control->line - 1 - control->length);
	if (count <= 0)
		return 0;  /* nothing yet: the FIFO is held open for writing here too */
	control->length += (size_t)count;
	control->line[control->length] = '\0';

	while ((end = strchr(control->line, '\n'))) {
		*end = '\0';
		run_command(control, control->line);
		control->length -= (size_t)(end + 1 - control->line);
		memmove(control->line, end + 1, control->length + 1);
	}
	if (control->length == sizeof control->line - 1) {
		weston_log("weston-control: command too long, dropped\n");
		control->length = 0;
	}
	return 0;
}

static void
on_compositor_destroy(struct wl_listener *listener, void *data)
{
	struct control *control = wl_container_of(listener, control, destroy_listener);

	(void)data;
	wl_list_remove(&control->destroy_listener.link);
	wl_event_source_remove(control->source);
	close(control->fd);
	free(control);
}

WL_EXPORT int
wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
	const char *path = getenv("MMTIMER_WESTON_CONTROL");
	struct wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);
	struct control *control;

	(void)argc;
	(void)argv;
	if (!path) {
		weston_log("weston-control: MMTIMER_WESTON_CONTROL names no FIFO\n");
		return -1;
	}
	control = calloc(1, sizeof *control);
	if (!control)
		return -1;
	control->compositor = compositor;
	/* Read and write, so that the FIFO never reads as ended between two writers. */
	control->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
	if (control->fd < 0) {
		weston_log("weston-control: cannot open %s: %s\n", path, strerror(errno));
		free(control);
		return -1;
	}
	control->source = wl_event_loop_add_fd(loop, control->fd, WL_EVENT_READABLE,
					       on_readable, control);
	if (!control->source) {
		close(control->fd);
		free(control);
		return -1;
	}
	control->destroy_listener.notify = on_compositor_destroy;
	wl_signal_add(&compositor->destroy_signal, &control->destroy_listener);
	return 0;
}
