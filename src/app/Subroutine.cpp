/*
 * Wraps the caller's callback in a touch handler that filters the events and plays the tap sound
 * first, then gives the new button its place, order and looks.
 */
#include "app/Subroutine.h"

#include <utility>

#include "app/SoundController.h"

engine::Button* Subroutine::myButton(engine::Point position, engine::Button::Callback callback,
                                     const std::string& sound, int zOrder,
                                     const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, engine::TextureSource source) {
    auto* button = engine::Button::create("");
    button->setTouchEnabled(true);
    button->setPosition(position);
    // The callback and sound name are held by value, because the handler runs long after the
    // arguments of myButton are gone.
    button->setTouchCallback([callback = std::move(callback), sound](engine::Button* sender,
                                                                     engine::TouchEventType type) {
        if (type != engine::TouchEventType::Ended) {
            return;
        }
        SoundController::getInstance()->playSoundEffect(sound, false);
        callback(sender, type);
    });
    button->setZOrder(zOrder);
    button->loadTextures(normal, pressed, disabled, source);
    return button;
}
