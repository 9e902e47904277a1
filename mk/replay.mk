# Recording and replay: a desktop game recorded under Xvfb, played by xdotool, must replay to
# the same state and screen headless and in the window (tests/replay/session.sh).
TEST_DEPS += replay
TEST_EXTRA += replay-session

.PHONY: replay-session
replay-session: build
	@tools/deps.sh replay
	tests/sdl/in_xvfb.sh tests/replay/session.sh $(BUILD)
