package org.quorvel.test;

import java.util.List;
import org.quorvel.app.QuorvelActivity;
import org.quorvel.app.QuorvelAdModule;

/**
 * Loads the native core and a small driver library, lets the driver make the core's host calls,
 * and checks what the host received and what the core reported back. Exits 1 on the first
 * mismatch.
 *
 * <p>Arguments: the native core library, the driver library, the store link of the share text.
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

    public static void main(String[] args) {
        System.load(args[0]);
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
                "events_before_frame=0"), seen);

        String text = "コツコツ系パズル\n「ゼルブリン」\n" + storeLink + "\n#VANTORGAME\n#ZELBRIN!";
        expect("posts", List.of(text + "|/data/captured.png", text + "|<null>"),
                QuorvelActivity.posts);
        expect("ad module", List.of("create zelbrin_puzzle 0", "show"), QuorvelAdModule.calls);

        expect("events after a frame", "tweet_successful@main,tweet_cancelled@main", runOneFrame());
        expect("events after a second frame", "", runOneFrame());

        System.exit(failures == 0 ? 0 : 1);
    }
}
