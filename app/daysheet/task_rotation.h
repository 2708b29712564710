// The surveillance task rotation: every worker of the shown sheet's surveillance group moves on to
// his next post and is written into the task items of that post on the shown sheet. A worker's post
// lives only in afrad F_LASTS, so each run moves the group one post further; substitutes are never
// touched and a worker whose next post has no item on the sheet keeps his post.
#pragma once

namespace app::daysheet {

// Posts are indexes 1 to 18 into the surveillance lookup list; 0 is "no post yet".
inline constexpr int kPostCount = 18;

// The post after `post`: two cycles, 1 to 15 and 16 to 18; no post starts at 1.
double next_post_index(double post);
// The task item code standing for a post index, 0 for a value that is no post.
int post_item_code(double post);

// Runs the rotation over the work areas afrad, theday (its current record is the sheet shown)
// and thedetails, with its working values as privates of the running routine. The shown sheet's
// items are gathered by post in one pass over thedetails, then each worker of the group, in record
// order, is written into his post's items: what one pass per worker would store, at the cost of
// one pass. Afterwards afrad is the current work area and, once a worker of the group has been
// handled, thedetails stands on its last item.
void rotate_surveillance_posts();

}  // namespace app::daysheet
