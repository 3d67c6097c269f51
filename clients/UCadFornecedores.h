#pragma once
// TFrmCadFornecedores: the supplier record (module 18), a company record
// (TFrmCadPessoaJuridica) whose role is "Fornecedor". Two kinds of supplier
// matter to the system, chosen with the boxes of "Tipo de Fornecedor" (its
// settings row For_Cfg, 0 yes): a laboratory ("Laboratório Análise") with its
// price list of complementary exams and attendance hours (page "Tabela de
// Exames"), and an engineering firm ("Engenharia") with its price list of
// services and its technical professionals (page "Tabela de Serviços e
// Profissionais"). Each box is enabled, and its page shown, only for a user
// with the consult right on its resource of module 18 (2 the exams, 1 the
// services and professionals); the server checks the same resources on every
// read and write of their rows.
//
// The supplier's row, legal-person row, observation, settings, memos, price
// lists and bank account are saved together, in one server transaction. The
// secondary activities, the contacts and the professionals are links applied
// the moment they are added or removed (after the supplier is saved).

#include "UCadPessoaJuridica.h"

class QGroupBox;
class QPushButton;

namespace vemo {

class DBCheckBox;
class DBGrid;

class TFrmCadFornecedores : public TFrmCadPessoaJuridica {
    Q_OBJECT
public:
    explicit TFrmCadFornecedores(QWidget* parent = nullptr);

    QTabWidget* PgcFornecedor; // "Geral", "Tabela de Serviços e Profissionais", "Tabela de Exames"
    QWidget* TbsGeral;
    QWidget* TbsServicos;
    QWidget* TbsExames;
    DBCheckBox* DBCkbLaboratorio; // "Laboratório Análise  - Realiza Exames Complementares"
    DBCheckBox* DBCkbEngenharia;  // "Engenharia - Engenharia de Segurança do Trabalho "
    DBEdit* DBEdcodCNES;
    DBEdit* DBEdEmail_Financeiro;
    // "Tabela de Serviços e Profissionais"
    DBMemo* DBMemoObs_Laboratorio;
    DBGrid* DBGridServicos;
    QPushButton* BtnInServico;
    QPushButton* BtnExServico;
    DBGrid* DBGridProfissionais;
    QPushButton* BtnInProfissional;
    QPushButton* BtnEdProfissional;
    QPushButton* BtnExProfissional;
    // "Tabela de Exames"
    DBMemo* DBMemoObs_Engenharia;
    DBGrid* DBGridExames;
    QPushButton* BtnInExame;
    QPushButton* BtnExExame;
    QList<DBEdit*> DBEdAtendimento; // the hours (hhmm), the limits and the deadlines

    ClientDataSet* CdsFor_Cfg;
    ClientDataSet* CdsFor_Obs;
    ClientDataSet* CdsFor_Exames;
    ClientDataSet* CdsFor_Servicos;
    ClientDataSet* CdsFor_Profissionais;
    DataSource* DsFor_Cfg;
    DataSource* DsFor_Obs;

    // The kind boxes' pages, by the rights and the boxes.
    void pVisibilidadePaginas();
    // A page of PgcFornecedor or of PgcGeral entered: its lists.
    void pEntraPagina();
    // The price lists: the product search's choice added (exams: kind 0 and
    // id above 7; services: kind 2), the selected rows removed; both saved
    // with the supplier.
    void pIncluiProdutos(bool bExames);
    void pExcluiProdutos(bool bExames);
    // The professionals (module 117).
    void pIncluiProfissional();
    void pExcluiProfissional();
    void pHabBotoes() override;

protected:
    void pColunasLista(ClientDataSet* Cds) override;
    void pAbreDetalhes() override;
    void pAntesConfirmar() override;
    void pRegistroSalvo() override;

private:
    void pCriaGeral();
    void pCriaServicos();
    void pCriaExames();

    bool m_habLaboratorio = false;
    bool m_habEngenharia = false;
};

} // namespace vemo
