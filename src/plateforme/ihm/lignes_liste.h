#pragma once
// The lines of a list or combo box, kept in blocks: a line going in or out moves the lines of its
// block only, where one array would move half of a whole commune's hundred thousand lines.
#include <QString>
#include <algorithm>
#include <vector>

struct ListItem {
  QString text;
  qint64 data = 0;
  bool selected = false;
};

class ItemList {
 public:
  int size() const { return taille_; }

  ListItem& operator[](int i) {
    const int b = bloc(i);
    return blocs_[b][i - debuts_[b]];
  }
  const ListItem& operator[](int i) const {
    const int b = bloc(i);
    return blocs_[b][i - debuts_[b]];
  }

  void push_back(ListItem it) {
    if (blocs_.empty() || static_cast<int>(blocs_.back().size()) >= kBloc) {
      debuts_.push_back(taille_);
      blocs_.emplace_back().reserve(kBloc);
    }
    blocs_.back().push_back(std::move(it));
    ++taille_;
  }

  // Before the line `i` (0 to size()).
  void insert(int i, ListItem it) {
    if (i >= taille_) {
      push_back(std::move(it));
      return;
    }
    const int b = bloc(i);
    std::vector<ListItem>& v = blocs_[b];
    v.insert(v.begin() + (i - debuts_[b]), std::move(it));
    ++taille_;
    for (size_t k = b + 1; k < debuts_.size(); ++k) ++debuts_[k];
    if (static_cast<int>(v.size()) > 2 * kBloc) {
      // Split in two halves, the second one a block of its own.
      std::vector<ListItem> fin(std::make_move_iterator(v.begin() + kBloc), std::make_move_iterator(v.end()));
      v.resize(kBloc);
      blocs_.insert(blocs_.begin() + b + 1, std::move(fin));
      debuts_.insert(debuts_.begin() + b + 1, debuts_[b] + kBloc);
    }
  }

  void erase(int i) {
    const int b = bloc(i);
    std::vector<ListItem>& v = blocs_[b];
    v.erase(v.begin() + (i - debuts_[b]));
    --taille_;
    for (size_t k = b + 1; k < debuts_.size(); ++k) --debuts_[k];
    if (v.empty()) {
      blocs_.erase(blocs_.begin() + b);
      debuts_.erase(debuts_.begin() + b);
      dernier_ = 0;
    }
  }

  void clear() {
    blocs_.clear();
    debuts_.clear();
    taille_ = 0;
    dernier_ = 0;
  }

  int count_selected() const {
    int n = 0;
    for (const std::vector<ListItem>& v : blocs_)
      n += static_cast<int>(std::count_if(v.begin(), v.end(), [](const ListItem& it) { return it.selected; }));
    return n;
  }

 private:
  static constexpr int kBloc = 1024;
  std::vector<std::vector<ListItem>> blocs_;
  std::vector<int> debuts_;  // the index of each block's first line
  int taille_ = 0;
  mutable int dernier_ = 0;  // the block found last: lines are mostly read one after another

  int bloc(int i) const {
    const int d = dernier_;
    if (d < static_cast<int>(debuts_.size()) && i >= debuts_[d] && i < debuts_[d] + static_cast<int>(blocs_[d].size()))
      return d;
    const int b = static_cast<int>(std::upper_bound(debuts_.begin(), debuts_.end(), i) - debuts_.begin()) - 1;
    dernier_ = b;
    return b;
  }
};
