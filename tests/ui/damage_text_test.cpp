// How the window names a dictionary's fault and its place, in its own texts.

#include <gtest/gtest.h>

#include <vector>

#include "os/cp932.h"
#include "ui/damage_text.h"

namespace quildo::ui {
namespace {

struct ReasonCase {
  CheckFault fault;
  CheckPlace place;
  const char* utf8;
};

TEST(DamageReason, NamesTheFaultAndWhereItIs) {
  const std::vector<ReasonCase> cases = {
      {CheckFault::IndexOrder, {CheckArea::Index, 4, format::kNoBlock, 0}, "索引の並びが乱れています(索引の位置 4)"},
      {CheckFault::IndexCountMismatch,
       {CheckArea::Header, 0, format::kNoBlock, 0},
       "ヘッダーの索引の数が索引と合いません"},
      {CheckFault::BlockUnreadable,
       {CheckArea::Block, 3, 2, 0},
       "ファイルが途中で切れています(索引の位置 3、ブロック 2)"},
      {CheckFault::EntryDamaged,
       {CheckArea::Block, 2, 1, 1},
       "項目が壊れています(索引の位置 2、ブロック 1 の 1 バイト目)"},
      {CheckFault::EmptyBlock,
       {CheckArea::Block, 1, 0, 1},
       "索引にあるブロックに項目がありません(索引の位置 1、ブロック 0 の 1 バイト目)"},
      {CheckFault::PrefixTooLong,
       {CheckArea::Block, 1, 7, 30},
       "見出し語が壊れています(索引の位置 1、ブロック 7 の 30 バイト目)"},
      {CheckFault::OrderInBlock,
       {CheckArea::Block, 5, 4, 61},
       "見出し語の並びが乱れています(索引の位置 5、ブロック 4 の 61 バイト目)"},
      {CheckFault::AboveNextIndexWord,
       {CheckArea::Block, 5, 4, 90},
       "見出し語の並びが乱れています(索引の位置 5、ブロック 4 の 90 バイト目)"},
      {CheckFault::FirstWordMismatch,
       {CheckArea::Block, 2, 9, 1},
       "索引の語がブロックの最初の見出し語と違います(索引の位置 2、ブロック 9 の 1 バイト目)"},
      {CheckFault::TailNotZero,
       {CheckArea::Block, 12, 11, 8192},
       "ブロックの終わりの印の後ろに余計なバイトがあります(索引の位置 12、ブロック 11 の 8192 バイト目)"},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(os::Utf8FromCp932(DamageReason({c.fault, c.place, "an English sentence"})), c.utf8);
  }
}

}  // namespace
}  // namespace quildo::ui
