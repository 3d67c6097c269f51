#pragma once
// TFrmCadCtg_Produtos: a product category (module 121) with its
// subcategories. A subcategory is saved as soon as it is posted or deleted;
// a category never saved is saved first (the save question).
//
// TFrmCadFAQs: a question of the commercial desk with its answer, on the
// desk's list of questions (CdsFAQs, bound to DsLinha by the desk). A new
// question is refused when another has the same text.

#include "core/UCadastro.h"

class QGroupBox;
class QPushButton;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBGrid;
class DBMemo;

class TFrmCadCtg_Produtos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCtg_Produtos(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBCheckBox* DBCkbStatus;
    QGroupBox* GboxSubCategorias; // "Subcategorias"
    DBGrid* DBGridSubCategorias;
    QPushButton* BtnIncluirSub;
    QPushButton* BtnExcluirSub;
    ClientDataSet* CdsSubCtg_Produtos;

    void BtnIncluirSubClick();
    void BtnExcluirSubClick();

    static void RegistraCampos();

protected:
    void pRegistroMostrado() override;
    void pRegistroGravado() override;

private:
    void pAbreSubCategorias();
    void pHabExcluir();
};

class TFrmCadFAQs : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadFAQs(QWidget* parent = nullptr);

    DBEdit* DBEdID_FAQ;
    DBEdit* DBEdPergunta;
    DBCheckBox* DBCkbStatus;
    DBMemo* DBMemoResposta;

    // The desk's list of questions with its field list.
    static void pCamposFAQs(ClientDataSet* Cds);

protected:
    void FormShow() override;
    void pConfirmar() override;
};

} // namespace vemo
