// The usual libvorbisenc pipeline: headers, then analysis blocks, each
// finished page appended to the file.
#include "vorbis_out.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace soundgen {

namespace {

constexpr int MONO = 1;
constexpr size_t FEED_SAMPLES = 1024;

// A page only points into memory owned by the ogg stream, which later calls reuse, so its bytes
// are copied at once.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeVorbis(const Buffer& samples, int serial, float quality,
                                  const std::string& title) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, MONO, SAMPLE_RATE, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("libvorbisenc refuses the settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "Navro");
    vorbis_dsp_state dsp;
    vorbis_block block;
    // Each state builds on the one before: dsp on info, block on dsp. The clean-up at the end runs
    // in the opposite order.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream must begin with these three packets in this order: identification, comments,
    // codebooks. A decoder can't start without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The audio starts on a page of its own, as players expect.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    size_t fed = 0;
    bool finished = false;
    while (!finished) {
        // 2500 samples are fed as 1024, 1024 and 452; the next count is 0, which tells the encoder
        // that the input has ended. Empty input goes straight to that step.
        size_t count = std::min(FEED_SAMPLES, samples.size() - fed);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder lends this buffer for one feed only, so it is requested anew each time
            // and handed back by vorbis_analysis_wrote.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                buffer[0][i] = samples[fed + i];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            fed += count;
        }
        // Blocks overlap and need samples ahead, so one feed may yield no block or several; all
        // that are ready are drained before feeding more.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here, because packets come out through the bitrate calls that
            // follow.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // pageout gives a page only once enough data has gathered, or at the end of the
                // stream, so packets may wait over several feeds.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) {
                        finished = true;
                    }
                }
            }
        }
        if (count == 0 && !finished) {
            // Everything written; the last page carries the end of stream.
            while (ogg_stream_flush(&stream, &page) != 0) {
                appendPage(out, page);
            }
            // Ends the loop even if no page was marked as the last; otherwise count would stay 0
            // and the end would be signalled again and again.
            finished = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace soundgen
