#pragma once
// Processing values the girder engine and line builder consult while turning bars into lines:
// a category from the grade code and a mode, and allowances read from texts by category, with
// a 5 mm deduction in the categories 4 and 5. The values are held as texts (as the settings
// that carry them are) and converted each time they are read. The rules are also offered on
// values held as numbers (ModeEntry, MainSource, ItemSource), so that the girder engine, which
// keeps them so, reads them by the same rules.
#include <string>

class CProcessFerro {
 public:
  CProcessFerro();

  // Category 0..5: special grade codes (1000, 1004, 1005, 1006) give 3 / 2 / 5 for mode 0 / 1 /
  // other, every other code 1 / 0 / 4.
  static int GetCategory(int matrialCode, int mode);
  // Entry of the mode table for a bar index and kind (kinds 6..8 use index - 1).
  int GetMode(int index, int kind) const;
  int GetMainValue(int category) const;
  // As GetMainValue, but 0 for categories outside 0..4.
  int GetMainValueStrict(int category) const;
  // Item 0..4 of a category; items 0..3 of categories 4 and 5 carry the 5 mm deduction.
  int GetItemValue(int category, int item) const;

  // Entry 0..50 of the mode table that GetMode reads for a bar index and kind.
  static int ModeEntry(int index, int kind);
  // Where a value is read: the category column 0..3 of the main or item table (-1: none, the
  // value is 0) and whether the 5 mm deduction applies to it.
  struct CValueSource {
    int Column = -1;
    bool Deduct = false;
    // The value from the number found in Column, with the deduction when it applies and the
    // deduction switch is on.
    int Apply(int value, int deduct5) const;
  };
  // The sources of GetMainValue, GetMainValueStrict and GetItemValue.
  static CValueSource MainSource(int category);
  static CValueSource MainSourceStrict(int category);
  static CValueSource ItemSource(int category, int item);

  struct CTable4Entry {
    int Value = 0;
    std::string Text[2];
  };
  struct CTable5Entry {
    int Value0 = 0, Value1 = 0;
    std::string Text;
    int Value2 = 0, Value3 = 0;
    std::string Texts[2];
  };

  // Carried with their defaults; no operation reads them.
  int m_nCategoryFlag;
  std::string m_strLimitText;
  int m_nSwitch[5];
  int m_nReserve[2];
  std::string m_strRatio[6];
  // Read by the operations.
  std::string m_strMain[4];
  std::string m_strItem[5][4];  // [item][category column]
  int m_bDeduct5;
  int m_nMode[51];
  CTable4Entry m_Table4[4];
  CTable5Entry m_Table5[5];
};
