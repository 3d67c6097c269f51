#pragma once
// The commercial desk's page "Perguntas Frenquentes (FAQ)": the sellers'
// questions (CdsFAQs, TDMComercial.DspFAQs) in a list, the current one's
// answer beside it, and "Incluir", "Editar" (or a double click) and
// "Excluir". The list opens the first time the page is shown; a question is
// kept in TFrmCadFAQs.

#include <QObject>

class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBGrid;
class DBMemo;

class PaginaFAQ : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls on Pagina, a page of Paginas.
    PaginaFAQ(QTabWidget* Paginas, QWidget* Pagina);

    ClientDataSet* CdsFAQs;
    DBGrid* DBGridFAQ;
    DBMemo* DBMemoResposta; // read only: the current question's answer
    QPushButton* BtnIncluirFAQ;
    QPushButton* BtnEditarFAQ;
    QPushButton* BtnExcluirFAQ;

    // Opens the list when closed; the buttons follow it.
    void pAbre();
    // "Incluir" (bIncluir) and "Editar": the question form on the list's
    // row; a new row the form did not save leaves the list as it was.
    void BtnIncluirClick(bool bIncluir);
    void BtnExcluirClick();
    void pFecha();

private:
    void pHabBotoes();
    QWidget* m_pagina;
};

} // namespace vemo
