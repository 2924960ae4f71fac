package org.quorvel.test;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;
import java.util.List;

/**
 * Loads the host classes through a class loader of their own (as an app's classes are on a
 * phone, out of the system class loader's sight), the native core through the host activity,
 * and a small driver library; lets the driver make the core's host calls, also from a thread
 * the native side attached itself, and checks what the host received and what the core
 * reported back. Exits 1 when anything differs.
 *
 * <p>Arguments: the native core library, the driver library, the folder of the host classes.
 */
public final class BridgeCheck {
    private static int failures = 0;

    private BridgeCheck() {}

    /** Makes every host call once and answers "key=value" lines of what the core saw. */
    private static native String runHostCalls();

    /** Runs one frame of the core and answers the "tweet_status" events it dispatched. */
    private static native String runOneFrame();

    private static void expect(String what, Object expected, Object actual) {
        if (!expected.equals(actual)) {
            System.err.println("FAIL " + what + ": expected [" + expected + "] got [" + actual + "]");
            failures++;
        } else {
            System.out.println("ok   " + what);
        }
    }

    private static Object field(Class<?> type, String name) throws ReflectiveOperationException {
        return type.getField(name).get(null);
    }

    public static void main(String[] args) throws Exception {
        URLClassLoader hostLoader = new URLClassLoader(
                new URL[] {Paths.get(args[2]).toUri().toURL()}, BridgeCheck.class.getClassLoader());
        Class<?> activity = Class.forName("org.quorvel.app.QuorvelActivity", true, hostLoader);
        Class<?> adModule = Class.forName("org.quorvel.app.QuorvelAdModule", true, hostLoader);
        expect("host classes out of the system loader's sight", false,
                activity.getClassLoader() == ClassLoader.getSystemClassLoader());
        activity.getMethod("loadCore", String.class).invoke(null, args[0]);
        System.load(args[1]);
        String seen = runHostCalls();
        int link = seen.lastIndexOf("\nstore_link=");
        String storeLink = seen.substring(link + "\nstore_link=".length());
        seen = seen.substring(0, link);
        expect("native view of the host", String.join("\n",
                "application=GameApp",
                "density=3.00",
                "width150=104.17",
                "height150=104.22",
                "missing_method=no",
                "missing_class=no",
                "density_on_native_thread=3.00",
                "width_on_native_thread=1080",
                "events_before_frame=0"), seen);

        String text = "コツコツ系パズル\n「ゼルブリン」\n" + storeLink + "\n#VANTORGAME\n#ZELBRIN!";
        expect("posts", List.of(text + "|/data/captured.png", text + "|<null>"),
                field(activity, "posts"));
        expect("ad module", List.of("create zelbrin_puzzle 0", "show"), field(adModule, "calls"));

        expect("events after a frame", "tweet_successful@main,tweet_cancelled@main", runOneFrame());
        expect("events after a second frame", "", runOneFrame());

        System.exit(failures == 0 ? 0 : 1);
    }
}
